/*
 * Keeps the window's state from run to run: the files waiting, the mode chosen and whether to
 * close afterwards. A click or given files lead through StartFiles to StartNext, which runs the
 * front file. Its mail then passes through Show until one holds the outcome, and Ended puts the
 * window back to rest and closes it, reports, or goes on with the queue. This happens on the
 * window's thread, so the members have no lock.
 */
#include "core/WindowCore.h"

#include "base/Utf8.h"
#include "core/WindowLook.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace vorlo {

namespace {

// Before the path of each file that an error or a cancel kept from running.
constexpr std::string_view kNotRun = "Not run: ";

} // namespace

WindowCore::WindowCore(WindowView& view, MailDispatcher& dispatcher, FixFunction fix,
                       std::u16string errorTitle)
    : view_(view), run_(std::move(fix), dispatcher, std::move(errorTitle)) {}

void WindowCore::OpenClicked() {
  if (Running()) {
    CancelRequested();
    return;
  }
  // The old counts and log go even if the dialog is then cancelled.
  lastCounts_.reset();
  view_.ClearLog();
  std::optional<std::u16string> chosen = view_.AskForFile();
  // Running is asked again because the dialog is modal: files dropped while it was open may have
  // started a run.
  if (chosen && !Running()) StartFiles({std::move(*chosen)});
}

void WindowCore::FilesGiven(std::vector<std::u16string> paths) {
  if (Running() || paths.empty()) return;
  lastCounts_.reset();
  view_.ClearLog();
  StartFiles(std::move(paths));
}

void WindowCore::CancelRequested() {
  if (Running()) run_.RequestStop();
}

bool WindowCore::CloseRequested() {
  if (!Running()) return true;
  closeAfterRun_ = true;
  run_.RequestStop();
  return false;
}

void WindowCore::EndRunAndClose() {
  if (!Running()) return;
  closeAfterRun_ = true;
  // The last mail takes the usual way, so Ended has closed the view by the time this returns.
  Show(run_.StopAndTakeLast());
}

void WindowCore::ModeChosen(int index) {
  const bool listed = index >= 0 && static_cast<size_t>(index) < kModes.size();
  mode_ = listed ? &kModes[static_cast<size_t>(index)] : &kModes.back();
}

void WindowCore::StartFiles(std::vector<std::u16string> paths) {
  queued_.assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
  StartNext();
}

void WindowCore::StartNext() {
  std::u16string path = std::move(queued_.front());
  queued_.pop_front();
  // The mode is taken now: one chosen during the run is for the next.
  run_.Start(std::move(path), *mode_);
  view_.SetButtonCaption(kLook.cancelCaption);
  progressVisible_ = false;
  progress_.reset();
  view_.StartTimer(kProgressDelay);
}

void WindowCore::TimerFired() {
  // A shot that arrives after the run has ended shows nothing.
  if (!Running() || progressVisible_) return;
  progressVisible_ = true;
  view_.ShowProgress(Progress());
}

ProgressShown WindowCore::Progress() const {
  if (!progress_) return {true, false, 0};
  const auto [done, total] = *progress_;
  // Also keeps the divisions below from dividing by zero.
  if (total == 0) return {true, true, 0};
  // Whole totals and the remainder are scaled apart: 3 of 8 gives 0 + 3000 / 8 = 375. Should done
  // pass total, as 9 of 8, the sum is 1000 + 125 and is capped at 1000.
  return {true, false,
          static_cast<int>(
              std::min<uint64_t>(1000, done / total * 1000 + done % total * 1000 / total))};
}

void WindowCore::MailArrived() {
  // A wake-up can outlast its run: when EndRunAndClose has taken the last mail itself, the call
  // already posted finds nothing to do.
  if (!Running()) return;
  Show(run_.TakeMail());
}

void WindowCore::Show(RunMail mail) {
  if (mail.inputName) view_.ShowInputName(*mail.inputName);
  if (mail.outputName) view_.ShowOutputName(*mail.outputName);
  if (!mail.log.empty()) view_.AppendLog(mail.log);
  run_.RecycleLog(std::move(mail.log));
  if (mail.progress) {
    progress_ = mail.progress;
    if (progressVisible_) view_.ShowProgress(Progress());
  }
  // Comes last, since Ended may close the view or start the next file, and the names and log above
  // belong to the run that ended.
  if (mail.outcome) Ended(std::move(*mail.outcome));
}

void WindowCore::Ended(RunOutcome outcome) {
  view_.StopTimer();
  progressVisible_ = false;
  view_.ShowProgress({});
  view_.SetButtonCaption(kLook.openCaption);
  std::string notRun;
  if (const auto* counts = std::get_if<RunCounts>(&outcome)) {
    lastCounts_ = *counts;
  } else {
    // An error or a cancel ends the files still waiting as well, named as
    // the log names the files it opens.
    if (const auto* cancelled = std::get_if<RunCancelled>(&outcome)) {
      view_.AppendLog(cancelled->logLine + '\n');
    }
    for (const std::u16string& path : queued_) notRun.append(kNotRun).append(ToUtf8(path)) += '\n';
    queued_.clear();
  }
  // Closing comes before the files waiting: a run may still finish with its counts after the stop
  // was asked for, and the queue is then not empty.
  if (closeAfterRun_) {
    view_.Close();
    return;
  }
  if (!notRun.empty()) view_.AppendLog(notRun);
  if (const auto* report = std::get_if<ErrorReport>(&outcome)) view_.ShowErrorReport(*report);
  if (!queued_.empty()) StartNext();
}

} // namespace vorlo
