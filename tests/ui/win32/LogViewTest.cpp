// The Win32 log view on its own, in a plain top-level window: what only its
// clipboard shows. What the log does with keys and clicks is its
// controller's, tested in the core.
#include "LogView.h"

#include "WindowDriver.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using vorlo::test::ClipboardText;
using vorlo::test::PressKey;
using vorlo::test::Text;

bool SetClipboardText(HWND owner, const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!set) GlobalFree(memory);
  return set;
}

// The clipboard held open by another thread, as another program may hold it,
// until the holder ends.
class ClipboardHeld {
public:
  ClipboardHeld()
      : thread_([this] {
          opened_ = OpenClipboard(nullptr) != FALSE;
          ready_ = true;
          while (!release_) Sleep(10);
          if (opened_) CloseClipboard();
        }) {
    while (!ready_) Sleep(1);
  }
  ~ClipboardHeld() {
    release_ = true;
    thread_.join();
  }
  ClipboardHeld(const ClipboardHeld&) = delete;
  ClipboardHeld& operator=(const ClipboardHeld&) = delete;

  bool Opened() const { return opened_; }

private:
  std::atomic<bool> opened_ = false;
  std::atomic<bool> ready_ = false;
  std::atomic<bool> release_ = false;
  std::thread thread_;
};

class LogViewTest : public testing::Test {
protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"log", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                              300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(window_);
  }
  void TearDown() override { DestroyWindow(window_); }

  HWND window_ = nullptr;
};

// Another program holding the clipboard open: the copy says so in a box over
// the window, captioned as the window's errors are, and leaves the clipboard
// as it was.
TEST_F(LogViewTest, AFailedCopySaysSoAndLeavesTheClipboard) {
  vorlo::LogView view(window_, 1, HFONT(GetStockObject(ANSI_FIXED_FONT)), 4, u"Vorlofix");
  MoveWindow(view.Handle(), 0, 0, 300, 200, TRUE);
  view.AppendLines("first\nsecond\n");
  ASSERT_TRUE(SetClipboardText(window_, L"before"));
  PressKey(window_, view.Handle(), 'A', true);

  std::wstring caption;
  std::wstring text;
  {
    const ClipboardHeld held;
    ASSERT_TRUE(held.Opened());
    vorlo::test::ModalAnswer answer(window_, [&](HWND box) {
      caption = Text(box);
      for (HWND label : vorlo::test::Children(box, L"Static"))
        if (!Text(label).empty()) text = Text(label);
      vorlo::test::PressButton(box, IDOK);
    });
    PressKey(window_, view.Handle(), 'C', true);
    EXPECT_TRUE(vorlo::test::PumpUntil(window_, [&answer] { return answer.Answered(); }));
  }
  EXPECT_EQ(caption, L"Vorlofix");
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(ClipboardText(window_), L"before");

  // Once it is free again, the copy is made, as Windows text.
  PressKey(window_, view.Handle(), 'C', true);
  EXPECT_EQ(ClipboardText(window_), L"first\r\nsecond\r\n");
}

} // namespace
