/*
 * Runs a fix on its own thread and turns what it returns or throws into one outcome. Log lines
 * gather in pendingLog_ and are passed on before a name, a progress report or the outcome, so the
 * window gets the log no later than what was reported after it. The window's thread takes mail
 * meanwhile; the take that brings the outcome also joins the thread, and only then may Start be
 * called again.
 */
#include "core/RunThread.h"

#include "base/ErrorReportText.h"
#include "base/Errors.h"
#include "base/Utf8.h"

#include <exception>
#include <utility>

namespace vorlo {

namespace {

constexpr size_t kLogBatch = 64 * 1024;

} // namespace

RunThread::RunThread(FixFunction fix, MailDispatcher& dispatcher, std::u16string errorTitle)
    : fix_(std::move(fix)), errorTitle_(std::move(errorTitle)), mailbox_(dispatcher) {}

RunThread::~RunThread() {
  if (!thread_.joinable()) return;
  RequestStop();
  // A run waiting in the mailbox for its log to be taken would not see the stop, and the join
  // would hang.
  mailbox_.Abandon();
  thread_.join();
}

void RunThread::Start(std::u16string inputPath, const Mode& mode) {
  stop_.Clear();
  mailbox_.Reset();
  // Cleared before the thread starts; from then on only the run's thread touches it, so it needs
  // no lock.
  pendingLog_.clear();
  thread_ = std::thread([this, path = std::move(inputPath), mode] {
    RunOutcome outcome = Run(path, mode);
    // The last lines must go in before the outcome: the window joins the thread on that mail and
    // takes no more from this run.
    PassLog();
    mailbox_.Finish(std::move(outcome));
  });
}

RunOutcome RunThread::Run(const std::u16string& inputPath, const Mode& mode) {
  try {
    return fix_(inputPath, mode, *this, stop_);
  } catch (const Cancelled& cancelled) {
    return RunCancelled{cancelled.what()};
  } catch (const Error& error) {
    return ErrorReport{errorTitle_, ErrorReportText(error.Message())};
  } catch (const std::exception& error) {
    // A failure of the program itself, such as memory running out: still a
    // report, and the window goes on.
    return ErrorReport{errorTitle_, ErrorReportText(FromUtf8(error.what()))};
  }
}

RunMail RunThread::TakeMail() {
  RunMail mail = mailbox_.Take();
  // Finish is the last thing the thread does, so the wait here is short.
  if (mail.outcome) thread_.join();
  return mail;
}

RunMail RunThread::StopAndTakeLast() {
  RequestStop();
  RunMail mail = mailbox_.TakeOnceFinished();
  thread_.join();
  return mail;
}

void RunThread::AppendLog(std::string_view line) {
  pendingLog_.append(line).append(1, '\n');
  if (pendingLog_.size() >= kLogBatch) PassLog();
}

void RunThread::AppendLogLines(std::string_view lines) {
  if (lines.empty()) return;
  pendingLog_.append(lines);
  if (lines.back() != '\n') pendingLog_.append(1, '\n');
  if (pendingLog_.size() >= kLogBatch) PassLog();
}

void RunThread::PassLog() {
  if (pendingLog_.empty()) return;
  // May block while the window is behind with the log, which holds the run back as well.
  mailbox_.AppendLog(pendingLog_);
  pendingLog_.clear();
}

void RunThread::SetInputName(std::string_view name) {
  PassLog();
  mailbox_.SetInputName(name);
}

void RunThread::SetOutputName(std::string_view name) {
  PassLog();
  mailbox_.SetOutputName(name);
}

// Progress comes a few dozen times a second: the log gathered meanwhile goes
// with it, so that the window shows the log growing.
void RunThread::Progress(uint64_t done, uint64_t total) {
  PassLog();
  mailbox_.SetProgress(done, total);
}

} // namespace vorlo
