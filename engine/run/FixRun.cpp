#include "base/Errors.h"
#include "base/Utf8.h"
#include "numbers/IntegerText.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemCodePage.h"
#include "run/RunSetup.h"
#include "run/chunks/ChunkedCopy.h"
#include "run/lines/LineCopy.h"
#include "run/lines/LineWork.h"
#include "run/lines/ProgressPacer.h"
#include "run/output/OutputFile.h"
#include "run/output/OutputNames.h"

#include <new>
#include <optional>
#include <string>
#include <thread>

namespace vorlo {

namespace {

// Large enough that handing a chunk over costs little beside the work on its
// lines, small enough that a worker's chunk, its output and its log stay in
// the worker's cache.
constexpr size_t kChunkSize = 256 * 1024;

// Below 4 MiB of input, threads would cost more than they save.
constexpr uint64_t kChunksForThreads = 16;

std::string Counted(std::string_view caption, int32_t count) {
  char digits[kIntegerTextMax];
  return std::string(caption).append(digits, IntegerTo(digits, count));
}

// The input as the run reads it, counting what it takes.
class CountedInput final : public ByteSource {
public:
  explicit CountedInput(InputFile& file) : file_(file) {}
  size_t Read(char* into, size_t size) override {
    const size_t read = file_.Read(into, size);
    count_ += read;
    return read;
  }
  uint64_t Count() const { return count_; }

private:
  InputFile& file_;
  uint64_t count_ = 0;
};

// Reading ends at the end of the file: what was read must be all the file
// held when it was opened, and the file must still be as it was then.
void ExpectUnchanged(const CountedInput& read, const InputFile& input) {
  if (read.Count() != input.Size() || input.ChangedSinceOpened()) throw InputChanged();
}

// A file that shows a size of 0 yet yields text is made as it is read (the
// system's files in /proc): refused before any output is staged. One that
// was empty and is written to meanwhile shows the write in its size or
// times, and fails as the change it is once read.
void RefuseWithoutSize(InputFile& input) {
  char byte;
  if (input.Size() == 0 && input.Peek(&byte, 1) == 1 && !input.ChangedSinceOpened()) {
    throw InputWithoutSize();
  }
}

unsigned Workers(unsigned jobs) {
  if (jobs != 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores != 0 ? cores : 1;
}

// Copies the lines, snapping the translation lines of stones sections; with
// no output, only counts.
RunCounts CopyAll(InputFile& input, OutputFile* output, const Mode& mode, const CodePage& codePage,
                  FixHost& host, const StopRequest& stop, unsigned jobs, size_t chunkSize) {
  char head[kStartLookedAt];
  const std::string_view start(head, input.Peek(head, sizeof head));
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    throw InputRefused(u"The file is UTF-16 text and cannot be read as a ZTQ file");
  }
  ProgressPacer pacer(host, input.Size());
  const CopyTarget target{output, host, stop, pacer};
  const unsigned workers = Workers(jobs);
  CountedInput read(input);
  const auto copy = [&]() -> CopiedRun {
    // Chunks are cut at the bytes of line ends and tags, which is sound only
    // where lines can be worked on as bytes.
    if (workers > 1 && input.Size() / chunkSize >= kChunksForThreads && WorksOnBytes(codePage)) {
      return CopyLinesInChunks(read, mode, codePage, target, workers, chunkSize);
    }
    LineWork work(mode, codePage, host);
    const CopiedText copied = CopyLines(read, {}, work, target);
    return {{copied.lines, work.TranslationLines(), work.ChangedValues()}, copied.check};
  };
  CopiedRun copied;
  try {
    copied = copy();
  } catch (const Cancelled&) {
    throw;
  } catch (const Error&) {
    // A line that a write to the file cut short fails as the change it is.
    if (input.ChangedSinceOpened()) throw InputChanged();
    throw;
  }
  ExpectUnchanged(read, input);
  copied.check.Start(start);
  copied.check.Refuse();
  return copied.counts;
}

} // namespace

RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host,
                 const StopRequest& stop, const RunOptions& options) {
  return FixRun(inputPath, mode, host, stop, options, {});
}

RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host,
                 const StopRequest& stop, const RunOptions& options, const RunSetup& setup) {
  const PathParts parts = SplitPath(inputPath);
  host.SetInputName(ToUtf8(parts.fileName));
  std::optional<OutputNames> names;
  if (options.kind == RunKind::Fix) names.emplace(parts.folder, parts.fileName, mode.tag, host);

  const CodePage& codePage = setup.codePage ? *setup.codePage : SystemCodePage();
  const size_t chunkSize = setup.chunkSize != 0 ? setup.chunkSize : kChunkSize;
  host.AppendLog("Opened: " + ToUtf8(inputPath));
  RunCounts counts;
  try {
    InputFile inputFile(inputPath);
    RefuseWithoutSize(inputFile);
    if (names) {
      OutputFile output(parts.folder, names->Name(), inputFile, setup.staging);
      counts = CopyAll(inputFile, &output, mode, codePage, host, stop, options.jobs, chunkSize);
      names->Publish(output);
    } else {
      counts = CopyAll(inputFile, nullptr, mode, codePage, host, stop, options.jobs, chunkSize);
    }
  } catch (const std::bad_alloc&) {
    // The output is gone with the unwinding; memory is back for the report.
    throw OutOfMemory();
  }

  host.AppendLog("Work done. ");
  host.AppendLog(Counted("Total lines: ", counts.lines));
  host.AppendLog(Counted("Lines processed: ", counts.translationLines));
  return counts;
}

} // namespace vorlo
