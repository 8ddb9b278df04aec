// Where a run thread leaves what the window is to show, for the window to take
// at its own pace: however fast a run logs, the window's event queue holds at
// most one wake-up from it, and the log waiting here stays bounded.
#pragma once

#include "core/MailDispatcher.h"
#include "core/RunOutcome.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vorlo {

// Everything left since the last take.
struct RunMail {
  std::optional<std::string> inputName;  // UTF-8
  std::optional<std::string> outputName; // the latest, UTF-8
  std::string log;                       // whole UTF-8 lines, each ending with '\n'
  struct Progress {
    uint64_t done;
    uint64_t total; // 0: unknown
  };
  std::optional<Progress> progress; // the latest
  std::optional<RunOutcome> outcome;
};

class RunMailbox {
public:
  explicit RunMailbox(MailDispatcher& dispatcher) : dispatcher_(dispatcher) {}

  // From the run's thread.
  void SetInputName(std::string_view name);
  void SetOutputName(std::string_view name);
  // Waits while much log is still untaken, unless the mailbox was abandoned.
  void AppendLog(std::string_view lines);
  void SetProgress(uint64_t done, uint64_t total);
  void Finish(RunOutcome outcome);

  // From the window's thread.
  RunMail Take();
  // Waits for the outcome and takes everything, the run no longer waiting
  // for its log to be taken meanwhile (what it logs from now on is dropped):
  // for a window that cannot go back to its event loop, once the run was
  // asked to stop.
  RunMail TakeOnceFinished();
  // The log of a mail taken, once shown: its memory takes the next log, so
  // that a long run does not map fresh pages for every piece.
  void Recycle(std::string log);
  // Empties the mailbox for a new run.
  void Reset();
  // The window goes away: nothing is posted any more and nothing waits.
  void Abandon();

private:
  // With the lock held: wakes the window unless a wake-up is on its way.
  void Post();

  MailDispatcher& dispatcher_;
  std::mutex mutex_;
  std::condition_variable taken_;
  std::condition_variable finished_;
  RunMail mail_;
  std::string spareLog_;
  bool posted_ = false;
  bool abandoned_ = false;
};

} // namespace vorlo
