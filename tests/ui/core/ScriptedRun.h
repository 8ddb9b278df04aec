// A stand-in for the engine's run that plays a plan: names, log lines and
// progress, a hold at a chosen line until the test lets it go (or a stop
// comes), then counts, an error or a failure of the program.
#pragma once

#include "core/FixFunction.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {

struct RunPlan {
  enum class End { Counts, Error, OutOfMemory };

  std::vector<std::string> lines{};
  // Progress after each line: (lines logged) of progressTotal; none when 0.
  uint64_t progressTotal = 0;
  bool progressUnknown = false;      // progress with a total of 0 instead
  std::optional<size_t> holdAfter{}; // lines logged before the hold
  End end = End::Counts;
  std::u16string errorMessage{};
};

class ScriptedRun {
public:
  // Taken one a run; a run with none left logs nothing and ends with counts.
  void Plan(RunPlan plan);
  FixFunction Function();

  // Waits (20 s at most) until a run holds.
  bool Held();
  void Release();
  // "<path> <mode tag>" of each run started.
  std::vector<std::string> Started();

private:
  RunCounts Play(const std::u16string& path, const Mode& mode, FixHost& host,
                 const StopRequest& stop);
  void Hold(const StopRequest& stop);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RunPlan> plans_;
  std::vector<std::string> started_;
  bool held_ = false;
  bool released_ = false;
};

} // namespace vorlo::test
