// Find in the Win32 window's log, driven through the program's own loop: the
// system's Find dialog opened by the keys and the log's menu, its Find Next,
// F3 and Shift+F3 once it is closed, and the box of a find with no match. The
// search itself is the log's controller's, tested in the core.
#include "ControlId.h"
#include "MainWindow.h"
#include "WideText.h"
#include "WindowDriver.h"
#include "core/FixFunction.h"
#include "core/WindowLook.h"

#include <atomic>
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using vorlo::test::ClipboardText;
using vorlo::test::Dispatch;
using vorlo::test::kTimeout;
using vorlo::test::PressButton;
using vorlo::test::PumpUntil;
using vorlo::test::Text;

// A run that only logs "line 0" to "line count - 1".
vorlo::FixFunction NumberedLines(int count) {
  return [count](const std::u16string&, const vorlo::Mode&, vorlo::FixHost& host,
                 const vorlo::StopRequest&) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "line " + std::to_string(i) + "\n";
    host.AppendLogLines(lines);
    return vorlo::RunCounts{};
  };
}

// What a message box showed.
struct Box {
  std::wstring caption;
  std::wstring text;
  size_t buttons = 0;
};

class LogFindTest : public testing::Test {
protected:
  explicit LogFindTest(int lines = 1000) : form_(NumberedLines(lines)) {}

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ShowWindow(form_.Handle(), SW_SHOWNORMAL);
    UpdateWindow(form_.Handle());
    form_.OpenFiles({L"C:\\any.ztq"});
    // The run's end, which the button shows.
    ASSERT_TRUE(PumpUntil(dispatch_, [&] {
      return Text(Control(vorlo::kOpenButton)) == vorlo::WideFromUtf8(vorlo::kLook.openCaption);
    }));
  }
  void TearDown() override { CoUninitialize(); }

  HWND Control(int id) { return GetDlgItem(form_.Handle(), id); }
  HWND Log() { return Control(vorlo::kLogView); }
  void Press(HWND target, UINT key, bool control = false, bool shift = false) {
    vorlo::test::PressKey(dispatch_, target, key, control, shift);
  }
  // The find dialog over the window, once it shows.
  HWND FindDialog() {
    HWND dialog = nullptr;
    PumpUntil(dispatch_, [&] { return (dialog = vorlo::test::ModalBoxOver(form_.Handle())); });
    return dialog;
  }
  // The log's selection, as Ctrl+C copies it.
  std::wstring Selected() {
    Press(Log(), 'C', true);
    return ClipboardText(form_.Handle());
  }
  // The rest of the match's line selected with it, to tell where it was.
  std::wstring MatchLine() {
    Press(Log(), VK_END, false, true);
    return Selected();
  }
  // Finds text with the dialog's Find Next, down and ignoring case.
  void FindNext(HWND dialog, const std::wstring& text) {
    SetDlgItemTextW(dialog, edt1, text.c_str());
    PressButton(dialog, IDOK);
    vorlo::test::Pump(dispatch_);
  }
  void CloseDialog(HWND dialog) {
    PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(PumpUntil(dispatch_, [&] { return !IsWindow(dialog); }));
  }

  vorlo::MainWindow form_;
  Dispatch dispatch_ = [this](MSG& message) { form_.Dispatch(message); };
};

// Wherever the focus is in the window, Ctrl+F opens the system's Find dialog
// filled with the selection; the whole-word box is not offered.
TEST_F(LogFindTest, CtrlFOpensTheFindDialogWithTheSelection) {
  for (const int focus : {int(vorlo::kLogView), int(vorlo::kOpenButton)}) {
    SCOPED_TRACE(focus);
    Press(Log(), VK_HOME, true);
    Press(Log(), VK_END, false, true);
    const std::wstring selected = Selected();
    ASSERT_FALSE(selected.empty());
    SetFocus(Control(focus));
    Press(Control(focus), 'F', true);
    HWND dialog = FindDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Text(GetDlgItem(dialog, edt1)), selected);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, chx1)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, chx2)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, rad2), BST_CHECKED);
    CloseDialog(dialog);
  }
}

// F3 with no text found before opens the dialog, as Ctrl+F does.
TEST_F(LogFindTest, F3WithNothingFoundYetOpensTheDialog) {
  Press(Log(), VK_F3);
  EXPECT_TRUE(FindDialog());
}

// The log's menu offers Find... with its key, after Copy and Select All, and
// opens the dialog.
TEST_F(LogFindTest, TheMenuOpensTheFindDialog) {
  HWND log = Log();
  std::vector<std::wstring> items;
  std::atomic<bool> done = false;
  // Reads the menu while it shows, then chooses Find... by its letter; a menu
  // still there after the time-out is closed, so that the test fails
  // instead of hanging.
  std::thread chooser([&] {
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    HWND menu = nullptr;
    while (!done && !(menu = FindWindowW(L"#32768", nullptr)) &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (menu) {
      if (auto handle = HMENU(SendMessageW(menu, MN_GETHMENU, 0, 0))) {
        for (int i = 0; i < GetMenuItemCount(handle); ++i) {
          wchar_t text[64] = {};
          GetMenuStringW(handle, UINT(i), text, 64, MF_BYPOSITION);
          items.push_back(text);
        }
      }
      PostMessageW(log, WM_CHAR, L'f', 1);
    }
    while (!done && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) PostMessageW(log, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  SendMessageW(log, WM_CONTEXTMENU, WPARAM(log), -1);
  HWND dialog = FindDialog();
  done = true;
  chooser.join();
  EXPECT_EQ(items, (std::vector<std::wstring>{L"&Copy\tCtrl+C", L"Select &All\tCtrl+A",
                                              L"&Find...\tCtrl+F"}));
  EXPECT_TRUE(dialog);
}

// Find Next selects the match, ignoring case unless asked, and scrolls it
// into view from the log's top.
TEST_F(LogFindTest, FindNextSelectsTheMatchInView) {
  Press(Log(), VK_HOME, true);
  ASSERT_EQ(Text(Log()).find(L"line 700"), std::wstring::npos);
  Press(Log(), 'F', true);
  HWND dialog = FindDialog();
  ASSERT_TRUE(dialog);
  FindNext(dialog, L"LINE 700");
  EXPECT_TRUE(
      PumpUntil(dispatch_, [&] { return Text(Log()).find(L"line 700") != std::wstring::npos; }));
  EXPECT_EQ(Selected(), L"line 700");
  EXPECT_GT(GetScrollPos(Log(), SB_VERT), 600);
}

// Once the dialog is closed, F3 finds the next match of the last text and
// Shift+F3 the one before.
TEST_F(LogFindTest, F3AndShiftF3FindAgainOnceTheDialogIsClosed) {
  Press(Log(), VK_HOME, true);
  Press(Log(), 'F', true);
  HWND dialog = FindDialog();
  ASSERT_TRUE(dialog);
  FindNext(dialog, L"line 50");
  ASSERT_TRUE(PumpUntil(dispatch_, [&] { return Selected() == L"line 50"; }));
  CloseDialog(dialog);

  struct Step {
    bool shift;
    const wchar_t* line;
  };
  for (const Step& step :
       {Step{false, L"line 500"}, Step{false, L"line 501"}, Step{true, L"line 500"}}) {
    SCOPED_TRACE(step.line);
    Press(Log(), VK_F3, false, step.shift);
    EXPECT_TRUE(
        PumpUntil(dispatch_, [&] { return Text(Log()).find(step.line) != std::wstring::npos; }));
    EXPECT_EQ(MatchLine(), step.line);
  }
  EXPECT_FALSE(vorlo::test::ModalBoxOver(form_.Handle()));
}

// No match: a box over the dialog while it is open, and over the window once
// it is closed, captioned with the program's title, with one OK.
TEST_F(LogFindTest, NoMatchSaysSo) {
  Press(Log(), 'F', true);
  HWND dialog = FindDialog();
  ASSERT_TRUE(dialog);
  const auto readBox = [](Box& box) {
    return [&box](HWND shown) {
      box.caption = Text(shown);
      for (HWND label : vorlo::test::Children(shown, L"Static"))
        if (!Text(label).empty()) box.text = Text(label);
      box.buttons = vorlo::test::Children(shown, L"Button").size();
      PressButton(shown, IDOK);
    };
  };
  Box overDialog;
  {
    vorlo::test::ModalAnswer answer(dialog, readBox(overDialog));
    FindNext(dialog, L"line 1000");
    EXPECT_TRUE(PumpUntil(dispatch_, [&] { return answer.Answered(); }));
  }
  EXPECT_EQ(overDialog.caption, L"Vorlofix");
  EXPECT_EQ(overDialog.text, L"Cannot find \"line 1000\"");
  EXPECT_EQ(overDialog.buttons, 1u);

  CloseDialog(dialog);
  Box overWindow;
  {
    vorlo::test::ModalAnswer answer(form_.Handle(), readBox(overWindow));
    Press(Log(), VK_F3);
    EXPECT_TRUE(PumpUntil(dispatch_, [&] { return answer.Answered(); }));
  }
  EXPECT_EQ(overWindow.text, L"Cannot find \"line 1000\"");
}

// A log of several of the core's slices of a find.
class LongLogFindTest : public LogFindTest {
protected:
  LongLogFindTest() : LogFindTest(1000000) {}
};

// A find longer than a slice goes on between the window's messages until it
// meets its match at the log's end.
TEST_F(LongLogFindTest, AFindOfManySlicesGoesOnToItsMatch) {
  Press(Log(), VK_HOME, true);
  Press(Log(), 'F', true);
  HWND dialog = FindDialog();
  ASSERT_TRUE(dialog);
  FindNext(dialog, L"line 999999");
  EXPECT_TRUE(
      PumpUntil(dispatch_, [&] { return Text(Log()).find(L"line 999999") != std::wstring::npos; }));
  EXPECT_EQ(Selected(), L"line 999999");
}

} // namespace
