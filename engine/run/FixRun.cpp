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

unsigned Workers(unsigned jobs) {
  if (jobs != 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores != 0 ? cores : 1;
}

// Copies the lines, snapping the translation lines of stones sections; with
// no output, only counts.
RunCounts CopyAll(InputFile& input, OutputFile* output, const Mode& mode, const CodePage& codePage,
                  FixHost& host, const StopRequest& stop, unsigned jobs, size_t chunkSize) {
  char head[2];
  const std::string_view first(head, input.Peek(head, sizeof head));
  if (first == "\xFF\xFE" || first == "\xFE\xFF") {
    throw InputRefused(u"The file is UTF-16 text and cannot be read as a ZTQ file");
  }
  ProgressPacer pacer(host, input.Size());
  const CopyTarget target{output, host, stop, pacer};
  const unsigned workers = Workers(jobs);
  // Chunks are cut at the bytes of line ends and tags, which is sound only
  // where lines can be worked on as bytes.
  if (workers > 1 && input.Size() / chunkSize >= kChunksForThreads && WorksOnBytes(codePage)) {
    const ChunkedText chunked =
        CopyLinesInChunks(input, mode, codePage, target, workers, chunkSize);
    chunked.check.Refuse();
    return chunked.counts;
  }
  LineWork work(mode, codePage, host);
  const CopiedText copied = CopyLines(input, {}, work, target);
  copied.check.Refuse();
  return {copied.lines, work.TranslationLines(), work.ChangedValues()};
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
