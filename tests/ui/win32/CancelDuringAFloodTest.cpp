// The open button says "Cancel" while a run goes, and it is one however busy
// the run keeps the window: a run whose mail never stops coming leaves the
// queue no idle moment, yet a real mouse click on the button, and Space or
// Return on it focused, cancel it every time.
#include "ControlId.h"
#include "MainWindow.h"
#include "WindowDriver.h"
#include "base/Errors.h"
#include "core/FixFunction.h"

#include <atomic>
#include <gtest/gtest.h>
#include <objbase.h>
#include <string>

namespace {

using vorlo::test::PumpUntil;
using vorlo::test::Text;

constexpr int kTries = 20;
constexpr std::wstring_view kCancelledLine = L"Cancelled: nothing was written.\r\n";

enum class Press { Click, Space, Return };

std::string PressName(const testing::TestParamInfo<Press>& row) {
  switch (row.param) {
  case Press::Click:
    return "Click";
  case Press::Space:
    return "Space";
  case Press::Return:
    return "Return";
  }
  return "";
}

INPUT Key(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = flags;
  return input;
}

INPUT MouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

// Down and up at once, as a quick user does; for the mouse, over the
// button's middle.
void PressOn(HWND button, Press press) {
  if (press == Press::Click) {
    RECT place{};
    GetWindowRect(button, &place);
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    INPUT click[2] = {MouseButton(MOUSEEVENTF_LEFTDOWN), MouseButton(MOUSEEVENTF_LEFTUP)};
    ASSERT_EQ(SendInput(2, click, sizeof(INPUT)), 2u);
    return;
  }
  const WORD key = press == Press::Space ? VK_SPACE : VK_RETURN;
  INPUT keys[2] = {Key(key, 0), Key(key, KEYEVENTF_KEYUP)};
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
}

class CancelDuringAFlood : public testing::TestWithParam<Press> {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }
};

// After the press the run floods on for many times the log the window may
// fall behind by, then ends by itself as done: a press heeded only once the
// queue has an idle moment comes too late, as it did for a run of a large file.
TEST_P(CancelDuringAFlood, CancelsEveryTime) {
  constexpr int kPiecesAfterPress = 2000; // 20 MB of log
  std::atomic<bool> pressed = false;
  std::atomic<int> pieces = 0;
  vorlo::MainWindow form([&](const std::u16string&, const vorlo::Mode&, vorlo::FixHost& host,
                             const vorlo::StopRequest& stop) {
    std::string piece;
    for (int i = 0; i < 1000; ++i) piece += "busy line\n";
    for (int afterPress = 0; !stop.Made() && afterPress < kPiecesAfterPress; ++pieces) {
      host.AppendLogLines(piece);
      host.Progress(uint64_t(pieces % 1000), 1000);
      if (pressed) ++afterPress;
    }
    if (stop.Made()) throw vorlo::Cancelled();
    return vorlo::RunCounts{};
  });
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  UpdateWindow(form.Handle());
  SetForegroundWindow(form.Handle());
  HWND button = GetDlgItem(form.Handle(), vorlo::kOpenButton);
  HWND log = GetDlgItem(form.Handle(), vorlo::kLogView);
  SetFocus(button);

  int cancelled = 0;
  for (int i = 0; i < kTries; ++i) {
    // A press heeded after the run's end opens the dialog: declined.
    vorlo::test::ModalAnswer dialog(form.Handle(),
                                    [](HWND box) { vorlo::test::PressButton(box, IDCANCEL); });
    pressed = false;
    pieces = 0;
    form.OpenFiles({L"C:\\busy.ztq"});
    // Flooding: the run has long been ahead of the window.
    ASSERT_TRUE(PumpUntil(form.Handle(), [&] { return pieces > 100 && !Text(log).empty(); }));
    ASSERT_EQ(Text(button), L"Cancel");
    pressed = true;
    PressOn(button, GetParam());
    ASSERT_TRUE(PumpUntil(form.Handle(), [&] { return Text(button) == L"Open ZTQ File..."; }));
    if (Text(log).ends_with(kCancelledLine)) ++cancelled;
    // A press still waiting is not left for the next run.
    ASSERT_TRUE(PumpUntil(form.Handle(), [] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; }));
  }
  EXPECT_EQ(cancelled, kTries);
}

INSTANTIATE_TEST_SUITE_P(Window, CancelDuringAFlood,
                         testing::Values(Press::Click, Press::Space, Press::Return), PressName);

} // namespace
