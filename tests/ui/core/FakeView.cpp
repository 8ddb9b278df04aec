/*
 * Records what the window core asks of its view as strings and last values a test can compare, and
 * lets the test deliver wake-ups on its own thread. A post only raises a count under the mutex.
 * Deliver takes one off and calls the core, and DeliverUntilIdle repeats that until the core no
 * longer runs.
 */
#include "FakeView.h"

#include <gtest/gtest.h>

namespace vorlo::test {

namespace {

// Each UTF-16 unit outside ASCII becomes one question mark, so a surrogate pair gives two.
std::string Utf8(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) bytes += c < 0x80 ? char(c) : '?';
  return bytes;
}

} // namespace

std::optional<std::u16string> FakeView::AskForFile() {
  calls.push_back("ask");
  if (answers.empty()) return std::nullopt;
  std::optional<std::u16string> answer = answers.front();
  answers.pop_front();
  return answer;
}

void FakeView::ShowInputName(std::string_view name) {
  inputName = name;
}

void FakeView::ShowOutputName(std::string_view name) {
  outputName = name;
}

void FakeView::ClearLog() {
  calls.push_back("clear");
  log.clear();
}

void FakeView::AppendLog(std::string_view lines) {
  log += lines;
  appendSizes.push_back(lines.size());
}

void FakeView::SetButtonCaption(std::string_view caption) {
  calls.push_back("button " + std::string(caption));
  button = caption;
}

void FakeView::ShowProgress(const ProgressShown& shown) {
  progress = shown;
}

void FakeView::ShowErrorReport(const ErrorReport& report) {
  calls.push_back("report " + Utf8(report.title) + ": " + Utf8(report.text));
  reports.push_back(report);
}

void FakeView::StartTimer(std::chrono::milliseconds delay) {
  calls.push_back("timer " + std::to_string(delay.count()));
  timerRunning = true;
}

void FakeView::StopTimer() {
  timerRunning = false;
}

void FakeView::Close() {
  calls.push_back("close");
  closed = true;
}

void FakeDispatcher::PostMailArrived() {
  {
    const std::lock_guard lock(mutex_);
    // The peak is never lowered, so two wake-ups pending at once fail every later delivery too.
    mostPending_ = std::max(mostPending_, ++pending_);
  }
  posted_.notify_all();
}

bool FakeDispatcher::Deliver(WindowCore& core) {
  {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, std::chrono::seconds(20), [this] { return pending_ > 0; })) {
      return false;
    }
    EXPECT_EQ(mostPending_, 1) << "a wake-up was posted while one was pending";
    --pending_;
  }
  // Called with the lock given up, so that a wake-up posted meanwhile is counted instead of
  // blocking on the mutex.
  core.MailArrived();
  return true;
}

bool FakeDispatcher::DeliverUntilIdle(WindowCore& core) {
  while (core.Running()) {
    if (!Deliver(core)) return false;
  }
  return true;
}

} // namespace vorlo::test
