// A window face that records what the window's rules ask of it, and a
// dispatcher whose wake-ups the test delivers itself, on its own thread.
#pragma once

#include "core/MailDispatcher.h"
#include "core/WindowCore.h"
#include "core/WindowLook.h"
#include "core/WindowView.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {

class FakeView final : public WindowView {
public:
  // What AskForFile answers, one a call; nothing left is a cancelled dialog.
  std::deque<std::optional<std::u16string>> answers;

  // Calls other than log appends, in order, e.g. "button Cancel", "timer 500".
  std::vector<std::string> calls;
  std::string log;
  std::vector<size_t> appendSizes;
  std::string inputName;
  std::string outputName;
  std::string button{kLook.openCaption};
  ProgressShown progress;
  std::vector<ErrorReport> reports;
  bool timerRunning = false;
  bool closed = false;

  std::optional<std::u16string> AskForFile() override;
  void ShowInputName(std::string_view name) override;
  void ShowOutputName(std::string_view name) override;
  void ClearLog() override;
  void AppendLog(std::string_view lines) override;
  void SetButtonCaption(std::string_view caption) override;
  void ShowProgress(const ProgressShown& shown) override;
  void ShowErrorReport(const ErrorReport& report) override;
  void StartTimer(std::chrono::milliseconds delay) override;
  void StopTimer() override;
  void Close() override;
};

class FakeDispatcher final : public MailDispatcher {
public:
  void PostMailArrived() override;

  // Waits (20 s at most) for a wake-up and delivers it; false when none came.
  // Fails the test when a second one was posted before the first was taken.
  bool Deliver(WindowCore& core);
  // Delivers wake-ups until the run ended; false when one did not come.
  bool DeliverUntilIdle(WindowCore& core);

private:
  std::mutex mutex_;
  std::condition_variable posted_;
  int pending_ = 0;
  int mostPending_ = 0;
};

} // namespace vorlo::test
