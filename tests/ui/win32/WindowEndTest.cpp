// The window going away while a run goes: the run is stopped and waited for
// before any control goes, so that what it shows on its way out still has
// somewhere to go.
#include "ControlId.h"
#include "MainWindow.h"
#include "WindowDriver.h"
#include "base/Errors.h"
#include "core/FixFunction.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <objbase.h>
#include <thread>

namespace {

class WindowEnd : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(WindowEnd, StopsTheRunBeforeAnyControlGoes) {
  std::atomic<HWND> log = nullptr;
  std::atomic<bool> started = false;
  std::atomic<bool> stopSeen = false;
  std::atomic<bool> logThereAtStop = false;
  {
    vorlo::MainWindow form([&](const std::u16string&, const vorlo::Mode&, vorlo::FixHost& host,
                               const vorlo::StopRequest& stop) -> vorlo::RunCounts {
      host.AppendLog("going");
      started = true;
      const auto giveUp = std::chrono::steady_clock::now() + vorlo::test::kTimeout;
      while (!stop.Made() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopSeen = stop.Made();
      logThereAtStop = IsWindow(log) != FALSE;
      throw vorlo::Cancelled();
    });
    log = GetDlgItem(form.Handle(), vorlo::kLogView);
    ASSERT_TRUE(IsWindow(log));
    form.OpenFiles({L"C:\\going.ztq"});
    ASSERT_TRUE(vorlo::test::PumpUntil(form.Handle(), [&] { return started.load(); }));
  }
  EXPECT_TRUE(stopSeen);
  EXPECT_TRUE(logThereAtStop);
}

} // namespace
