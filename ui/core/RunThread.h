// A fix run on a thread of its own, so that the window stays alive: what the
// run tells its host goes to a mailbox the window empties on its own thread,
// and the run ends in one outcome there.
#pragma once

#include "core/FixFunction.h"
#include "core/MailDispatcher.h"
#include "core/RunMailbox.h"
#include "run/FixHost.h"
#include "run/Modes.h"
#include "run/StopRequest.h"

#include <string>
#include <string_view>
#include <thread>

namespace vorlo {

class RunThread final : private FixHost {
public:
  // errorTitle is the caption of the error reports of failed runs.
  RunThread(FixFunction fix, MailDispatcher& dispatcher, std::u16string errorTitle);
  // Stops a run still going and waits for its thread.
  ~RunThread();
  RunThread(const RunThread&) = delete;
  RunThread& operator=(const RunThread&) = delete;

  // Only while no run is going.
  void Start(std::u16string inputPath, const Mode& mode);
  // From the start until the mail with the outcome has been taken.
  bool Running() const { return thread_.joinable(); }
  // The run ends at its next line as cancelled.
  void RequestStop() { stop_.Make(); }
  // What the run left since the last take; once it holds the outcome, the
  // thread has ended.
  RunMail TakeMail();
  // Stops the run and waits here for its end: the last mail, which holds the
  // outcome. The run's log from now on is dropped.
  RunMail StopAndTakeLast();
  // Hands the log of a mail taken back once shown, for the run to fill again.
  void RecycleLog(std::string log) { mailbox_.Recycle(std::move(log)); }

private:
  void AppendLog(std::string_view line) override;
  void AppendLogLines(std::string_view lines) override;
  void SetInputName(std::string_view name) override;
  void SetOutputName(std::string_view name) override;
  void Progress(uint64_t done, uint64_t total) override;

  // Hands the lines gathered on the run's thread to the mailbox.
  void PassLog();
  RunOutcome Run(const std::u16string& inputPath, const Mode& mode);

  FixFunction fix_;
  std::u16string errorTitle_;
  RunMailbox mailbox_;
  StopRequest stop_;
  // Lines gathered on the run's thread, so that the mailbox's lock is taken
  // once for many of them.
  std::string pendingLog_;
  std::thread thread_;
};

} // namespace vorlo
