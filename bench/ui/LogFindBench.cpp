// The log's find over 4,000,000 lines shaped like a run's log (a "Found: N"
// line and three "  Value: ..." lines a stone): each find timed alone and
// in the slices the window takes, with the longest slice, median of 5
// rounds. LogFindBench FILE searches the lines of FILE instead, a log a run
// wrote (vorlofix-cli FILE.ztq > FILE).
#include "core/log/LogController.h"
#include "core/log/LogSearch.h"
#include "core/log/TextMeasure.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
// The summary in AppendRunLog holds this count and the 999,999 stones that fit it as fixed text,
// so a change here has to be made there too.
constexpr std::ptrdiff_t kLines = 4'000'000;

double Milliseconds(Clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// Every character 8 px wide: the find never measures text.
class FixedMeasure final : public vorlo::TextMeasure {
public:
  int Advance(std::u16string_view text) const override { return 8 * int(text.size()); }
  int LineHeight() const override { return 16; }
};

// A value as a run logs it, from integers alone.
void Value(std::string& out, const char* name, int stone) {
  char line[128];
  // Stone 1 gives Original: -149.000007919 and Updated: -149.1. The whole part runs from -150 to
  // 149.
  const int whole = stone % 300 - 150;
  const int length =
      std::snprintf(line, sizeof line, "  Value: %s, Original: %d.%09d, Updated: %d.%d\n", name,
                    whole, int(std::int64_t{stone} * 7919 % 1'000'000'000), whole, stone % 10);
  // snprintf returns the length the full text needs, so line has to be large enough for all of it,
  // or this would read past its end.
  out.append(line, size_t(length));
}

// Appended a megabyte at a time, as a run's mail brings it.
void AppendRunLog(vorlo::LogController& log) {
  std::string chunk = "Opened: /dev/shm/worst-200.ztq\n";
  std::ptrdiff_t lines = 1;
  // One line is already in and three are kept for the summary: 1 + 4 * 999,999 = 3,999,997 =
  // kLines - 3, so the filling loop below adds nothing at this kLines.
  for (int stone = 0; lines + 4 <= kLines - 3; ++stone, lines += 4) {
    chunk += "Found: " + std::to_string(stone + 4) + "\n";
    Value(chunk, "m41", stone);
    Value(chunk, "m42", stone * 3);
    Value(chunk, "m43", stone * 5);
    if (chunk.size() > (size_t{1} << 20)) {
      log.AppendLines(chunk);
      chunk.clear();
    }
  }
  for (; lines < kLines - 3; ++lines) chunk += "Found: 0\n";
  chunk += "Work done. \nTotal lines: 4000000\nLines processed: 999999\n";
  log.AppendLines(chunk);
}

bool AppendFile(vorlo::LogController& log, const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::string chunk(size_t{1} << 20, '\0');
  std::string rest;
  while (file) {
    file.read(chunk.data(), std::streamsize(chunk.size()));
    rest.append(chunk.data(), size_t(file.gcount()));
    // Only whole lines go to the log here; a line cut by the end of a read stays in rest until its
    // LF comes.
    const size_t end = rest.rfind('\n');
    if (end == std::string::npos) continue;
    log.AppendLines(std::string_view(rest).substr(0, end + 1));
    rest.erase(0, end + 1);
  }
  if (!rest.empty()) log.AppendLines(rest);
  // A file that did not open never enters the loop and has no eof set, so it counts as unreadable,
  // while an empty one passes.
  return file.eof();
}

struct Case {
  const char* title;
  vorlo::LogFind find;
  bool fromEnd; // the caret at the log's end, else at its start
  // Both timed finds are checked against this: whether there is a match counts, not where it is.
  bool found;
};

// The lines of a FILE have to agree with the found column too: a # in them fails the one-character
// case and ends the bench with status 1.
const Case kCases[] = {
    {"absent, case matched", {u"Cancelled: nothing was written.", true, true}, false, false},
    {"absent, case ignored", {u"cancelled: NOTHING was written.", false, true}, false, false},
    {"absent, one character", {u"#", false, true}, false, false},
    {"absent, a common letter first", {u"e#", false, true}, false, false},
    {"absent, three characters", {u"x#y", false, true}, false, false},
    {"absent, a number", {u"-123.4567", false, true}, false, false},
    {"the last line, down from the start", {u"lines processed", false, true}, false, true},
    {"the first line, up from the end", {u"opened:", false, false}, true, true},
};

struct Timing {
  double alone = 0;
  double sliced = 0;
  double longestSlice = 0;
  int slices = 0;
};

// false when the find did not end as it should.
bool Time(vorlo::LogController& log, const Case& c, Timing& timing) {
  const vorlo::LogPosition start{c.fromEnd ? log.Log().lines.LineCount() : 0, 0};
  const Clock::time_point begin = Clock::now();
  vorlo::LogSearch search(log.Log().lines, c.find, start);
  // The largest limit there is, so that one call takes the search to its end; Match is read right
  // after it.
  search.Step(SIZE_MAX);
  timing.alone = Milliseconds(Clock::now() - begin);
  if (search.Match().has_value() != c.found) return false;

  // log.Find is given no start, so the caret is put back first: the round before may have left it
  // at a match.
  log.Select(start, start);
  timing.slices = 0;
  timing.longestSlice = 0;
  const Clock::time_point first = Clock::now();
  vorlo::LogFindOutcome outcome = vorlo::LogFindOutcome::Searching;
  while (outcome == vorlo::LogFindOutcome::Searching) {
    const Clock::time_point slice = Clock::now();
    // Find makes the first slice and FindMore each later one, until the outcome is no longer
    // Searching.
    outcome = timing.slices == 0 ? log.Find(c.find) : log.FindMore();
    timing.longestSlice = std::max(timing.longestSlice, Milliseconds(Clock::now() - slice));
    ++timing.slices;
  }
  timing.sliced = Milliseconds(Clock::now() - first);
  return outcome == (c.found ? vorlo::LogFindOutcome::Found : vorlo::LogFindOutcome::NotFound);
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("Usage: LogFindBench [FILE]\n", stderr);
    return 2;
  }
  FixedMeasure measure;
  vorlo::LogController log(measure);
  // At 8 by 16 px a character, this is room for 100 characters across and 30 lines down.
  log.SetViewSize(800, 480);
  if (argc == 2) {
    if (!AppendFile(log, argv[1])) {
      std::fprintf(stderr, "LogFindBench: cannot read %s\n", argv[1]);
      return 2;
    }
  } else {
    AppendRunLog(log);
  }
  const vorlo::LogStore& lines = log.Log().lines;
  std::int64_t bytes = 0;
  for (std::ptrdiff_t block = 0; block < lines.BlockCount(); ++block)
    bytes += std::int64_t(lines.BlockText(block).size());
  std::printf("%td lines, %.1f MB\n", lines.LineCount(), double(bytes) / 1e6);

  for (const Case& c : kCases) {
    std::vector<Timing> rounds(kRounds);
    for (Timing& round : rounds) {
      if (!Time(log, c, round)) {
        std::fprintf(stderr, "LogFindBench: %s: the find did not end as it should\n", c.title);
        return 1;
      }
    }
    // Each figure is sorted by itself, so those printed for a case can come from different rounds.
    // Of 5 values, index 2 is the middle one.
    const auto median = [&rounds](double Timing::*figure) {
      std::vector<double> values;
      for (const Timing& round : rounds) values.push_back(round.*figure);
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
    };
    // The slice count is the first round's, not a median.
    std::printf("%-36s alone %6.1f ms, in %d slices %6.1f ms, longest slice %5.1f ms\n", c.title,
                median(&Timing::alone), rounds.front().slices, median(&Timing::sliced),
                median(&Timing::longestSlice));
  }
  return 0;
}
