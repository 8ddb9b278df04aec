#include "run/FixRun.h"

#include "base/Errors.h"
#include "base/Utf8.h"
#include "numbers/IntegerText.h"
#include "numbers/NumberFormat.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "run/LineReader.h"
#include "run/OutputFile.h"
#include "run/OutputNames.h"
#include "snapping/DecodedLineFixer.h"
#include "snapping/LineFixer.h"

#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace vorlo {

namespace {

// The line and translation counts are 32 bits wide and wrap instead of overflowing.
int32_t Next(int32_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
}

// Which of the three tags a line holds anywhere. All three begin with "<",
// so one pass over the line's "<" answers them together.
struct Tags {
  bool stonesEnd = false;
  bool stonesStart = false;
  bool translation = false;
};

Tags FindTags(std::string_view line) {
  Tags tags;
  const char* const end = line.data() + line.size();
  for (const char* at = line.data();;) {
    at = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(end - at)));
    if (at == nullptr) return tags;
    const std::string_view rest(at, static_cast<size_t>(end - at));
    tags.stonesEnd |= rest.starts_with("</stones>");
    tags.stonesStart |= rest.starts_with("<stones>");
    tags.translation |= rest.starts_with("<translation");
    ++at;
  }
}

Tags FindTags(std::u16string_view line) {
  return {line.find(u"</stones>") != line.npos, line.find(u"<stones>") != line.npos,
          line.find(u"<translation") != line.npos};
}

// Lines worked on as their bytes.
class ByteLines {
public:
  ByteLines(std::span<const Attribute> attributes, const CodePage& codePage, LogSink& log)
      : fixer_(attributes, kZtqFormat, codePage, log) {}

  Tags Find(std::string_view text) { return FindTags(text); }
  std::string_view Fix(std::string_view text) {
    line_.assign(text);
    fixer_.Fix(line_);
    return line_;
  }
  uint64_t ChangedValues() const { return fixer_.ChangedValues(); }

private:
  LineFixer fixer_;
  std::string line_;
};

// Lines decoded first, as the system's conversions read them: in a
// double-byte code page a lead byte takes the byte after it, even a "<".
// Lines without a translation keep their bytes.
class DecodedLines {
public:
  DecodedLines(std::span<const Attribute> attributes, const CodePage& codePage, LogSink& log)
      : codePage_(codePage), fixer_(attributes, kZtqFormat, codePage, log) {}

  Tags Find(std::string_view text) {
    decoded_ = codePage_.Decode(text);
    return FindTags(decoded_);
  }
  // Only for the text Find was given last.
  std::string_view Fix(std::string_view) {
    line_ = fixer_.Fix(decoded_);
    return line_;
  }
  uint64_t ChangedValues() const { return fixer_.ChangedValues(); }

private:
  const CodePage& codePage_;
  DecodedLineFixer fixer_;
  std::u16string decoded_;
  std::string line_;
};

std::string Counted(std::string_view caption, int32_t count) {
  char digits[kIntegerTextMax];
  return std::string(caption).append(digits, IntegerTo(digits, count));
}

// Tells the host how far reading is, at most every kInterval: the clock is
// read only when a new block has come in, so it costs nothing beside the
// lines.
class Pacer {
public:
  Pacer(FixHost& host, uint64_t total) : host_(host), total_(total) {}

  void Check(uint64_t read) {
    if (read == seen_) return;
    seen_ = read;
    const auto now = std::chrono::steady_clock::now();
    if (now - reported_ >= kInterval) {
      reported_ = now;
      host_.Progress(read, total_);
    }
  }

  void Finish() { host_.Progress(seen_, total_); }

private:
  static constexpr std::chrono::milliseconds kInterval{40};

  FixHost& host_;
  const uint64_t total_;
  uint64_t seen_ = 0;
  std::chrono::steady_clock::time_point reported_{};
};

// Copies the lines, snapping the translation lines of stones sections; with
// no output, only counts.
template <class Lines>
RunCounts CopyLines(InputFile& input, OutputFile* output, Lines& lines, FixHost& host) {
  LineReader reader(input, LineReader::kBlockSize);
  Pacer pacer(host, input.Size());
  char head[2];
  const std::string_view first(head, input.Peek(head, sizeof head));
  if (first == "\xFF\xFE" || first == "\xFE\xFF") {
    throw InputRefused(u"The file is UTF-16 text and cannot be read as a ZTQ file");
  }

  RunCounts counts{0, 0, 0};
  bool inStones = false;
  // "Found: " and a line number, rebuilt in place for every translation line.
  constexpr std::string_view kFound = "Found: ";
  char found[kFound.size() + kIntegerTextMax];
  kFound.copy(found, kFound.size());
  while (!reader.AtEnd()) {
    if (host.StopRequested()) throw Cancelled();
    pacer.Check(reader.BytesRead());
    counts.lines = Next(counts.lines);
    const std::string_view text = reader.ReadLine();
    const Tags tags = lines.Find(text);
    if (tags.stonesEnd) {
      inStones = false;
    } else if (tags.stonesStart) {
      inStones = true;
    }
    if (inStones && tags.translation) {
      host.AppendLog({found, kFound.size() + IntegerTo(found + kFound.size(), counts.lines)});
      const std::string_view fixed = lines.Fix(text);
      if (output) output->WriteLine(fixed);
      counts.translationLines = Next(counts.translationLines);
    } else if (output) {
      output->WriteLine(text);
    }
  }
  pacer.Finish();
  if (reader.TextAfterEndMark()) {
    throw InputRefused(u"Text follows the end-of-file character (0x1A) and would be lost");
  }
  if (reader.LinesJoinedByCr()) {
    throw InputRefused(u"Lines end in CR alone and would be joined into one");
  }
  counts.changedValues = lines.ChangedValues();
  return counts;
}

RunCounts CopyLines(InputFile& input, OutputFile* output, const Mode& mode,
                    const CodePage& codePage, FixHost& host) {
  const Attribute coordinates[] = {
      {"m41", mode.xyDivisor}, {"m42", mode.zDivisor}, {"m43", mode.xyDivisor}};
  if (WorksOnBytes(codePage)) {
    ByteLines lines(coordinates, codePage, host);
    return CopyLines(input, output, lines, host);
  }
  DecodedLines lines(coordinates, codePage, host);
  return CopyLines(input, output, lines, host);
}

} // namespace

RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host, RunKind kind,
                 const CodePage& codePage) {
  const PathParts parts = SplitPath(inputPath);
  host.SetInputName(ToUtf8(parts.fileName));
  std::optional<OutputNames> names;
  if (kind == RunKind::Fix) names.emplace(parts.folder, parts.fileName, mode.tag, host);

  host.AppendLog("Opened: " + ToUtf8(inputPath));
  RunCounts counts;
  try {
    InputFile inputFile(inputPath);
    if (names) {
      OutputFile output(parts.folder, names->Name(), inputFile);
      counts = CopyLines(inputFile, &output, mode, codePage, host);
      names->Publish(output);
    } else {
      counts = CopyLines(inputFile, nullptr, mode, codePage, host);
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
