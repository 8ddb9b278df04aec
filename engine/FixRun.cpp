#include "FixRun.h"

#include "FixValueInPlace.h"
#include "IntegerText.h"
#include "LineReader.h"
#include "OutputFile.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <optional>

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

const Grid& Made(std::optional<Grid>& grid, int32_t dv) {
  if (!grid) grid = MakeGrid(dv);
  return *grid;
}

std::u16string Counted(std::u16string_view caption, int64_t count) {
  std::u16string line(caption);
  AppendInteger(line, count);
  return line;
}

// The candidate output names beside the input, numbered from 1.
class OutputNames {
public:
  OutputNames(std::u16string_view folder, std::u16string base, std::u16string tname)
      : folder_(folder), base_(std::move(base)), tname_(std::move(tname)) {}

  std::u16string Name() const {
    std::u16string name = base_ + u"_updated_" + tname_ + u"_";
    AppendInteger(name, number_);
    return name + u".ztq";
  }
  std::u16string Path() const { return folder_ + Name(); }
  void Advance() { ++number_; }

private:
  std::u16string folder_;
  std::u16string base_;
  std::u16string tname_;
  int64_t number_ = 1;
};

// Opens both files, copies the lines, snapping the translation lines of stones
// sections, and publishes the output. Returns the number of lines read.
int32_t CopyLines(const std::u16string& inputPath, std::u16string_view folder, OutputNames& names,
                  const ModeSettings& mode, const TFormatSettings& fs, int32_t& trc,
                  FixHost& host) {
  InputFile input(inputPath);
  OutputFile output(folder, names.Name());
  LineReader reader(input, LineReader::kBlockSize);

  int32_t lineCount = 0;
  bool inStones = false;
  // "Found: " and a line number, rebuilt in place for every translation line.
  constexpr std::u16string_view kFound = u"Found: ";
  char16_t found[kFound.size() + kIntegerTextMax];
  kFound.copy(found, kFound.size());
  std::string line;
  std::string scratch;
  // Each grid is made where FixValue would first make it, so that a divisor
  // of 0 fails at the same point of the run; then once for the whole run.
  std::optional<Grid> xyGrid;
  std::optional<Grid> zGrid;
  while (!reader.AtEnd()) {
    lineCount = Next(lineCount);
    const std::string_view text = reader.ReadLine();
    const Tags tags = FindTags(text);
    if (tags.stonesEnd) {
      inStones = false;
    } else if (tags.stonesStart) {
      inStones = true;
    }
    if (inStones && tags.translation) {
      host.AppendLog({found, kFound.size() + IntegerTo(found + kFound.size(), lineCount)});
      line.assign(text);
      LineSearch search;
      FixValueInPlace(line, "m41", Made(xyGrid, mode.xydiv), fs, host, scratch, search);
      FixValueInPlace(line, "m42", Made(zGrid, mode.zdiv), fs, host, scratch, search);
      FixValueInPlace(line, "m43", Made(xyGrid, mode.xydiv), fs, host, scratch, search);
      output.WriteLine(line);
      trc = Next(trc);
    } else {
      output.WriteLine(text);
    }
  }

  // A file that appeared under the chosen name meanwhile stays untouched; the
  // output takes the next free number instead.
  bool renamed = false;
  while (!output.Publish(names.Name())) {
    names.Advance();
    renamed = true;
  }
  if (renamed) host.SetOutputName(names.Name());
  return lineCount;
}

} // namespace

std::u16string StripExt(std::u16string_view fileName) {
  const size_t dot = fileName.rfind(u'.');
  return std::u16string(dot == fileName.npos ? std::u16string_view() : fileName.substr(0, dot));
}

void FixRun(std::u16string_view inputPath, const ModeSettings& mode, const TFormatSettings& fs,
            int32_t& trc, FixHost& host) {
  // Our own copy: events the host handles below may change what the caller holds.
  const std::u16string input(inputPath);
  const size_t slash = input.rfind(u'/');
  const size_t nameStart = slash == input.npos ? 0 : slash + 1;
  const std::u16string_view folder = std::u16string_view(input).substr(0, nameStart);
  const std::u16string_view fileName = std::u16string_view(input).substr(nameStart);
  host.SetInputName(fileName);

  OutputNames names(folder, StripExt(fileName), mode.tname);
  while (FileExists(names.Path())) names.Advance();
  host.SetOutputName(names.Name());
  host.ProcessPendingEvents();

  host.AppendLog(u"Opened: " + input);
  const int32_t lineCount = CopyLines(input, folder, names, mode, fs, trc, host);

  host.AppendLog(u"Work done. ");
  host.AppendLog(Counted(u"Total lines: ", lineCount));
  host.AppendLog(Counted(u"Lines processed: ", trc));
}

} // namespace vorlo
