// A window of any face whose runs hold at a log line until released or asked
// to stop: the run's thread waits there while the test goes on. Released at
// the latest as it goes away, before the window waits for its run, so that a
// failed test never hangs.
#pragma once

#include "core/FixFunction.h"
#include "run/FixHost.h"
#include "run/StopRequest.h"

#include <chrono>
#include <semaphore>
#include <string>
#include <string_view>
#include <utility>

namespace vorlo::test {

constexpr std::chrono::seconds kHoldTimeout{20};

// Passes everything on to host, and waits for go or the stop once line is
// logged; the stop is polled, as the engine does.
class HoldingHost final : public FixHost {
public:
  HoldingHost(FixHost& host, std::string_view line, std::counting_semaphore<>& reached,
              std::counting_semaphore<>& go, const StopRequest& stop)
      : host_(host), line_(line), reached_(reached), go_(go), stop_(stop) {}

  // AppendLogLines is left to the base, which passes each line through here.
  void AppendLog(std::string_view line) override {
    host_.AppendLog(line);
    if (line != line_) return;
    reached_.release();
    const auto giveUp = std::chrono::steady_clock::now() + kHoldTimeout;
    while (!stop_.Made() && std::chrono::steady_clock::now() < giveUp) {
      if (go_.try_acquire_for(std::chrono::milliseconds(1))) return;
    }
  }
  void SetInputName(std::string_view name) override { host_.SetInputName(name); }
  void SetOutputName(std::string_view name) override { host_.SetOutputName(name); }
  void Progress(uint64_t done, uint64_t total) override { host_.Progress(done, total); }

private:
  FixHost& host_;
  std::string_view line_;
  std::counting_semaphore<>& reached_;
  std::counting_semaphore<>& go_;
  const StopRequest& stop_;
};

// Window is made from the run it is to use.
template <class Window> class HeldWindow {
public:
  explicit HeldWindow(std::string line)
      : line_(std::move(line)), form_([this](const std::u16string& path, const Mode& mode,
                                             FixHost& host, const StopRequest& stop) {
          HoldingHost holding(host, line_, reached_, go_, stop);
          return EngineFixRun()(path, mode, holding, stop);
        }) {}
  ~HeldWindow() { Release(); }
  HeldWindow(const HeldWindow&) = delete;
  HeldWindow& operator=(const HeldWindow&) = delete;

  Window& Form() { return form_; }
  // Whether a run reached the line within the time-out.
  bool Reached() { return reached_.try_acquire_for(kHoldTimeout); }
  void Release() { go_.release(); }

private:
  const std::string line_;
  std::counting_semaphore<> reached_{0};
  std::counting_semaphore<> go_{0};
  // Last: made after the hold, gone before it.
  Window form_;
};

} // namespace vorlo::test
