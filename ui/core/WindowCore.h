// The window's rules, the same under every toolkit: which file runs when, in
// which mode, what the button does, when progress shows, what a failed run
// reports and when the window may close. A face feeds it what the user does
// and shows what it asks through its WindowView.
#pragma once

#include "core/FixFunction.h"
#include "core/MailDispatcher.h"
#include "core/RunThread.h"
#include "core/WindowView.h"
#include "run/Modes.h"
#include "run/RunCounts.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vorlo {

class WindowCore {
public:
  // How long a run goes before its progress shows: a short one shows none.
  static constexpr std::chrono::milliseconds kProgressDelay{500};

  // errorTitle is the caption of error reports.
  WindowCore(WindowView& view, MailDispatcher& dispatcher, FixFunction fix,
             std::u16string errorTitle);

  // The open button: while a run goes, a cancel; otherwise the log is
  // cleared and the dialog asked, and the file chosen runs.
  void OpenClicked();
  // Files dropped or named on the command line, absolute: the log is cleared
  // and they run one after another. Nothing while a run goes.
  void FilesGiven(std::vector<std::u16string> paths);
  // Esc: the run ends as cancelled.
  void CancelRequested();
  // Whether the window may close now; during a run it is cancelled and the
  // view is closed once the run ended.
  bool CloseRequested();
  // For a face that cannot go back to its event loop (the session ends): a
  // run going is cancelled and waited for here, then the view is closed.
  // Nothing without a run.
  void EndRunAndClose();
  // The mode selector's item; one past the table, or none (-1), is the last.
  void ModeChosen(int index);
  void TimerFired();
  // Through the dispatcher, on the window's thread.
  void MailArrived();

  bool Running() const { return run_.Running(); }
  // The mode the next file takes.
  const Mode& CurrentMode() const { return *mode_; }
  // Of the last run that finished since the log was last cleared.
  const std::optional<RunCounts>& LastCounts() const { return lastCounts_; }

private:
  void StartFiles(std::vector<std::u16string> paths);
  void StartNext();
  // What a run left, shown.
  void Show(RunMail mail);
  void Ended(RunOutcome outcome);
  ProgressShown Progress() const;

  WindowView& view_;
  const Mode* mode_ = &kModes.front();
  std::deque<std::u16string> queued_; // files still to fix after the current run
  std::optional<RunCounts> lastCounts_;
  bool closeAfterRun_ = false;
  bool progressVisible_ = false;
  std::optional<RunMail::Progress> progress_; // none yet in this run
  RunThread run_;
};

} // namespace vorlo
