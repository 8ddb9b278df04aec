// Drives the Win32 window as a user would, through its messages: real
// controls found by their identifiers, the real open-file dialog and error
// report answered from a helper thread, real files in a temporary folder.
// What the window does is its core's, tested there; this shows what only the
// controls can.
#include "MainWindow.h"

#include "ControlId.h"
#include "ControlPlaces.h"
#include "GdiObject.h"
#include "HeldWindow.h"
#include "TestFiles.h"
#include "TextDrawn.h"
#include "TextWidths.h"
#include "WideText.h"
#include "WindowDriver.h"
#include "base/Errors.h"
#include "core/FixFunction.h"
#include "core/WindowLayout.h"
#include "core/WindowLook.h"

#include <algorithm>
#include <atomic>
#include <commctrl.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vorlo::test::ClipboardText;
using vorlo::test::kTimeout;
using vorlo::test::PressKey;
using vorlo::test::PumpUntil;
using vorlo::test::Text;

std::wstring Wide(std::string_view text) {
  return vorlo::WideFromUtf8(text);
}

const std::wstring kOpenCaption = Wide(vorlo::kLook.openCaption);

// The mode item of kModes' index.
constexpr int ModeItem(int index) {
  return vorlo::kFirstModeItem + index;
}

std::wstring Lines(const std::vector<std::wstring>& lines, std::wstring_view end) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + std::wstring(end);
  return text;
}

const std::vector<std::string> kInput = {
    "<scene>",
    "<stones>",
    R"(<stone id="1"><translation m41="0.96" m42="0.29" m43="-0.34"/></stone>)",
    R"(<stone id="2"><translation m41="1.50" m42="0.1" m43="12.04"/></stone>)",
    "</stones>",
    R"(<translation m41="0.96"/>)",
    "</scene>",
};

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The output of kInput in one mode; sn are the snapped values.
std::string ExpectedOutput(const std::vector<std::string>& sn) {
  std::vector<std::string> lines = kInput;
  lines[2] = "<stone id=\"1\"><translation m41=\"" + sn[0] + "\" m42=\"" + sn[1] + "\" m43=\"" +
             sn[2] + "\"/></stone>";
  lines[3] = "<stone id=\"2\"><translation m41=\"" + sn[3] + "\" m42=\"" + sn[4] + "\" m43=\"" +
             sn[5] + "\"/></stone>";
  return CrLfLines(lines);
}

std::vector<std::wstring> ExpectedLog(const std::wstring& input,
                                      const std::vector<std::string>& sn) {
  return {L"Opened: " + input,
          L"Found: 3",
          L"  Value: m41, Original: 0.96, Updated: " + Wide(sn[0]),
          L"  Value: m42, Original: 0.29, Updated: " + Wide(sn[1]),
          L"  Value: m43, Original: -0.34, Updated: " + Wide(sn[2]),
          L"Found: 4",
          L"  Value: m41, Original: 1.5, Updated: " + Wide(sn[3]),
          L"  Value: m42, Original: 0.1, Updated: " + Wide(sn[4]),
          L"  Value: m43, Original: 12.04, Updated: " + Wide(sn[5]),
          L"Work done. ",
          L"Total lines: 7",
          L"Lines processed: 2"};
}

const std::vector<std::string> kSnappedKK = {"1", "0.2", "-0.3", "1.5", "0.1", "12"};
const std::vector<std::string> kSnappedGK = {"1", "0.25", "-0.375", "1.5", "0.125", "12"};

HWND Control(vorlo::MainWindow& form, int id) {
  return GetDlgItem(form.Handle(), id);
}

// The log's rows in view as WM_GETTEXT gives them.
std::wstring LogInView(vorlo::MainWindow& form) {
  return Text(Control(form, vorlo::kLogView));
}

// Whether the run ended: the button offers to open again.
bool RunEnds(vorlo::MainWindow& form) {
  return PumpUntil(form.Handle(),
                   [&] { return Text(Control(form, vorlo::kOpenButton)) == kOpenCaption; });
}

// What an error report showed.
struct Report {
  std::wstring caption;
  std::wstring text;
  size_t buttons = 0;
  bool stopIcon = false;
};

// Reads the next message box over the window and presses its OK.
class ReportReader {
public:
  explicit ReportReader(HWND owner)
      : answer_(owner, [this](HWND box) {
          report_.caption = Text(box);
          for (HWND label : vorlo::test::Children(box, L"Static")) {
            if ((GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
              report_.stopIcon =
                  HICON(SendMessageW(label, STM_GETICON, 0, 0)) == LoadIconW(nullptr, IDI_HAND);
            } else if (!Text(label).empty()) {
              report_.text = Text(label);
            }
          }
          report_.buttons = vorlo::test::Children(box, L"Button").size();
          vorlo::test::PressButton(box, IDOK);
        }) {}

  bool Shown() const { return answer_.Answered(); }
  const Report& Read() const { return report_; }

private:
  Report report_;
  vorlo::test::ModalAnswer answer_;
};

class WindowTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }

  // The file of kInput in the test's folder.
  std::wstring Input() {
    const auto path = folder_ / "house.ztq";
    vorlo::test::WriteBytes(path, CrLfLines(kInput));
    return path.wstring();
  }

  // Shown, with nothing left to do, as after the program's start.
  static void Show(vorlo::MainWindow& form) {
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    UpdateWindow(form.Handle());
    vorlo::test::Pump(form.Handle());
  }

  vorlo::test::TempFolder folder_;
};

// The layout's places at 96 DPI, in client coordinates.
struct Placement {
  const char* name;
  int id;
  vorlo::Box vorlo::WindowLayout::*box;
};

class ControlPlacement : public WindowTest, public testing::WithParamInterface<Placement> {};

TEST_P(ControlPlacement, IsTheLayouts) {
  vorlo::MainWindow form;
  const RECT place = vorlo::test::PlaceInParent(Control(form, GetParam().id));
  const vorlo::Box expected = vorlo::LayoutAt(96).*GetParam().box;
  EXPECT_EQ(place.left, expected.left);
  EXPECT_EQ(place.top, expected.top);
  EXPECT_EQ(place.right - place.left, expected.width);
  EXPECT_EQ(place.bottom - place.top, expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ControlPlacement,
    testing::Values(
        Placement{"OpenButton", vorlo::kOpenButton, &vorlo::WindowLayout::openButton},
        Placement{"ModeGroup", vorlo::kModeGroup, &vorlo::WindowLayout::modeGroup},
        Placement{"InputName", vorlo::kInputNameField, &vorlo::WindowLayout::inputNameField},
        Placement{"OutputName", vorlo::kOutputNameField, &vorlo::WindowLayout::outputNameField},
        Placement{"Log", vorlo::kLogView, &vorlo::WindowLayout::logView},
        Placement{"Progress", vorlo::kProgressBar, &vorlo::WindowLayout::progressBar}),
    [](const auto& row) { return std::string(row.param.name); });

// A label takes the width its caption needs in the installed face, and still
// ends where its box ends, on one line.
struct LabelBox {
  const char* name;
  int id;
  std::string_view vorlo::WindowLook::*caption;
  vorlo::Box vorlo::WindowLayout::*box;
};

class LabelPlacement : public WindowTest, public testing::WithParamInterface<LabelBox> {};

TEST_P(LabelPlacement, EndsWhereItsBoxEnds) {
  vorlo::MainWindow form;
  HWND label = Control(form, GetParam().id);
  const vorlo::Box box = vorlo::LayoutAt(96).*GetParam().box;
  const std::wstring caption = Wide(vorlo::kLook.*GetParam().caption);
  EXPECT_EQ(Text(label), caption);
  const RECT place = vorlo::test::PlaceInParent(label);
  EXPECT_EQ(place.top, box.top);
  EXPECT_EQ(place.bottom - place.top, box.height);
  EXPECT_EQ(place.right, box.Right());
  HDC dc = GetDC(label);
  SelectObject(dc, HFONT(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &text);
  ReleaseDC(label, dc);
  EXPECT_GE(place.right - place.left, std::max(int(text.cx), box.width));
  EXPECT_TRUE(GetWindowLongPtrW(label, GWL_STYLE) & SS_LEFTNOWORDWRAP);
}

INSTANTIATE_TEST_SUITE_P(
    Window, LabelPlacement,
    testing::Values(LabelBox{"Input", vorlo::kInputNameLabel, &vorlo::WindowLook::inputNameLabel,
                             &vorlo::WindowLayout::inputNameLabel},
                    LabelBox{"Output", vorlo::kOutputNameLabel, &vorlo::WindowLook::outputNameLabel,
                             &vorlo::WindowLayout::outputNameLabel}),
    [](const auto& row) { return std::string(row.param.name); });

// Every box at the screen's scale: 96 DPI unless VORLOFIX_EXPECTED_DPI names
// the DPI the test's Wine was set to.
int ExpectedDpi() {
  const char* dpi = std::getenv("VORLOFIX_EXPECTED_DPI");
  return dpi ? std::atoi(dpi) : 96;
}

// Whether font's face at pixels draws every caption of the window as wide as
// it measures it.
bool DrawsAsMeasured(HWND window, const LOGFONTW& font, int pixels) {
  const vorlo::UniqueFont sized(CreateFontW(
      -pixels, 0, 0, 0, font.lfWeight, FALSE, FALSE, FALSE, font.lfCharSet, OUT_DEFAULT_PRECIS,
      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, font.lfPitchAndFamily, font.lfFaceName));
  std::vector<std::string_view> captions = {vorlo::kLook.inputNameLabel,
                                            vorlo::kLook.outputNameLabel, vorlo::kLook.openCaption,
                                            vorlo::kLook.cancelCaption, vorlo::kLook.modeGroup};
  captions.insert(captions.end(), vorlo::kLook.modeItems.begin(), vorlo::kLook.modeItems.end());
  return std::ranges::all_of(captions, [&](std::string_view caption) {
    const vorlo::TextWidths widths = vorlo::WidthsOf(window, sized.Get(), Wide(caption));
    return widths.drawn == widths.measured;
  });
}

// The form's font height: the layout's, or less where the face draws the
// captions wider than it measures them at the layout's (Wine's Tahoma at 14
// pixels), which would cut them: then the largest size that does not.
void ExpectFormFont(HWND window, const LOGFONTW& font, int pixels) {
  const int shown = int(-font.lfHeight);
  EXPECT_LE(shown, pixels);
  if (shown < pixels) {
    EXPECT_FALSE(DrawsAsMeasured(window, font, shown + 1)) << shown;
  }
}

// The work area of the window's screen.
RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// The layout of the largest scale up to dpi at which the window fits the
// work area of its screen: less than 150 % on a 1024 x 768 screen at 150 %.
vorlo::WindowLayout FittingLayout(vorlo::MainWindow& form, int dpi) {
  RECT client{}, frame{};
  GetClientRect(form.Handle(), &client);
  GetWindowRect(form.Handle(), &frame);
  const RECT work = WorkArea(form.Handle());
  return vorlo::LayoutAt(vorlo::DpiThatFits(
      dpi, (work.right - work.left) - ((frame.right - frame.left) - client.right),
      (work.bottom - work.top) - ((frame.bottom - frame.top) - client.bottom)));
}

void ExpectLayout(vorlo::MainWindow& form, int dpi) {
  RECT client{};
  GetClientRect(form.Handle(), &client);
  const vorlo::WindowLayout layout = FittingLayout(form, dpi);
  EXPECT_EQ(client.right, layout.client.width);
  EXPECT_EQ(client.bottom, layout.client.height);
  std::vector<std::pair<int, vorlo::Box>> placed;
  for (const vorlo::ControlPlace& control : vorlo::kControlPlaces)
    placed.emplace_back(control.id, layout.*control.box);
  for (size_t i = 0; i < layout.modeItems.size(); ++i)
    placed.emplace_back(ModeItem(int(i)), layout.modeItems[i]);
  for (auto [id, box] : placed) {
    const RECT place = vorlo::test::PlaceInParent(Control(form, id));
    EXPECT_EQ(place.left, box.left) << id;
    EXPECT_EQ(place.top, box.top) << id;
    EXPECT_EQ(place.right, box.Right()) << id;
    EXPECT_EQ(place.bottom, box.Bottom()) << id;
  }
  for (auto [id, box] : {std::pair{vorlo::kInputNameLabel, layout.inputNameLabel},
                         std::pair{vorlo::kOutputNameLabel, layout.outputNameLabel}}) {
    const RECT place = vorlo::test::PlaceInParent(Control(form, id));
    EXPECT_EQ(place.top, box.top) << id;
    EXPECT_EQ(place.right, box.Right()) << id;
    EXPECT_EQ(place.bottom, box.Bottom()) << id;
  }
  for (int id : {vorlo::kOpenButton, vorlo::kLogView}) {
    LOGFONTW font{};
    GetObjectW(HFONT(SendMessageW(Control(form, id), WM_GETFONT, 0, 0)), sizeof font, &font);
    if (id == vorlo::kLogView)
      EXPECT_EQ(font.lfHeight, -layout.fontPixels);
    else
      ExpectFormFont(form.Handle(), font, layout.fontPixels);
  }
}

TEST_F(WindowTest, LaidOutAtTheScreensDpi) {
  vorlo::MainWindow form;
  ExpectLayout(form, ExpectedDpi());
}

// Where the work area is smaller than the window at the screen's scale, the
// window is laid out at the largest scale that fits, and shows whole.
TEST_F(WindowTest, FitsTheWorkArea) {
  vorlo::MainWindow form;
  Show(form);
  RECT frame{}, client{};
  GetWindowRect(form.Handle(), &frame);
  GetClientRect(form.Handle(), &client);
  const RECT work = WorkArea(form.Handle());
  const vorlo::Box atScreensScale = vorlo::LayoutAt(ExpectedDpi()).client;
  const int aroundX = (frame.right - frame.left) - client.right;
  const int aroundY = (frame.bottom - frame.top) - client.bottom;
  if (atScreensScale.width + aroundX <= work.right - work.left &&
      atScreensScale.height + aroundY <= work.bottom - work.top) {
    EXPECT_EQ(client.right, atScreensScale.width);
    EXPECT_EQ(client.bottom, atScreensScale.height);
  }
  EXPECT_LE(frame.right - frame.left, work.right - work.left);
  EXPECT_LE(frame.bottom - frame.top, work.bottom - work.top)
      << "work area " << work.right - work.left << " x " << work.bottom - work.top;
  for (vorlo::ControlId id : {vorlo::kOpenButton, vorlo::kLogView, vorlo::kProgressBar}) {
    const RECT place = vorlo::test::PlaceInParent(Control(form, id));
    EXPECT_LE(place.bottom, client.bottom) << id;
    EXPECT_LE(place.right, client.right) << id;
  }
}

// Moved to a screen of another scale, the window lays itself out anew and
// takes the frame the system suggests; the log's rows grow with its font.
TEST_F(WindowTest, FollowsADpiChange) {
  vorlo::MainWindow form;
  Show(form);
  const int dpi = ExpectedDpi();
  const int otherDpi = dpi == 96 ? 120 : 96;
  const auto suggested = [&](int newDpi) {
    RECT frame{0, 0, vorlo::LayoutAt(newDpi).client.width, vorlo::LayoutAt(newDpi).client.height};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(form.Handle(), GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE)));
    OffsetRect(&frame, 50 - frame.left, 40 - frame.top);
    return frame;
  };
  const auto rowsInLog = [&] {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_PAGE;
    GetScrollInfo(Control(form, vorlo::kLogView), SB_VERT, &bar);
    return int(bar.nPage);
  };
  const int rowsBefore = rowsInLog();

  RECT frame = suggested(otherDpi);
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(otherDpi, otherDpi), LPARAM(&frame));
  ExpectLayout(form, otherDpi);
  RECT placed{};
  GetWindowRect(form.Handle(), &placed);
  EXPECT_EQ(placed.left, 50);
  EXPECT_EQ(placed.top, 40);
  // The log's height and its font grow alike: about as many rows.
  EXPECT_NEAR(rowsInLog(), rowsBefore, 2);

  frame = suggested(dpi);
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&frame));
  ExpectLayout(form, dpi);
  EXPECT_EQ(rowsInLog(), rowsBefore);
}

// A single frame with system menu, minimize and maximize around the client
// area of the table, the form's colour behind the controls.
TEST_F(WindowTest, FrameCaptionAndColour) {
  vorlo::MainWindow form;
  HWND window = form.Handle();
  EXPECT_EQ(Text(window), Wide(vorlo::kLook.caption));
  const vorlo::Box size = vorlo::LayoutAt(96).client;
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, size.width);
  EXPECT_EQ(client.bottom, size.height);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
            WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, size.width, size.height);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, picture);
  SendMessageW(window, WM_ERASEBKGND, WPARAM(dc), 0);
  const vorlo::Colour background = vorlo::kLook.background;
  EXPECT_EQ(GetPixel(dc, 300, 30), RGB(background.red, background.green, background.blue));
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
}

// The window shows the program's own icon, in its frame and on the taskbar.
TEST_F(WindowTest, IconIsTheProgramsOwn) {
  vorlo::MainWindow form;
  const HICON own = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(HICON(GetClassLongPtrW(form.Handle(), GCLP_HICON)), own);
  EXPECT_EQ(HICON(GetClassLongPtrW(form.Handle(), GCLP_HICONSM)), own);
  EXPECT_EQ(GetWindow(form.Handle(), GW_OWNER), nullptr);
  EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

// The log first, then the button and the checked mode; the disabled names
// take no focus.
TEST_F(WindowTest, TabOrder) {
  vorlo::MainWindow form;
  Show(form);
  HWND log = Control(form, vorlo::kLogView);
  EXPECT_EQ(GetFocus(), log);
  HWND button = GetNextDlgTabItem(form.Handle(), log, FALSE);
  EXPECT_EQ(button, Control(form, vorlo::kOpenButton));
  HWND mode = GetNextDlgTabItem(form.Handle(), button, FALSE);
  EXPECT_EQ(mode, Control(form, ModeItem(0)));
  EXPECT_EQ(GetNextDlgTabItem(form.Handle(), mode, FALSE), log);
}

// The look's faces, the log's in the East European set, as high as the
// layout says; where the log's face is missing, one whose letters are all as
// wide.
TEST_F(WindowTest, Fonts) {
  vorlo::MainWindow form;
  const auto asked = [&](int id) {
    LOGFONTW font{};
    GetObjectW(HFONT(SendMessageW(Control(form, id), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  };
  const LOGFONTW button = asked(vorlo::kOpenButton);
  const int pixels = FittingLayout(form, ExpectedDpi()).fontPixels;
  const std::wstring formFace = Wide(vorlo::kLook.formFace);
  EXPECT_EQ(button.lfFaceName, formFace);
  ExpectFormFont(form.Handle(), button, pixels);
  for (int id : {int(vorlo::kModeGroup), ModeItem(0), int(vorlo::kInputNameLabel),
                 int(vorlo::kInputNameField)})
    EXPECT_EQ(asked(id).lfFaceName, formFace) << id;
  const LOGFONTW log = asked(vorlo::kLogView);
  EXPECT_EQ(log.lfFaceName, Wide(vorlo::kLook.logFace));
  EXPECT_EQ(log.lfHeight, -pixels);
  EXPECT_EQ(log.lfCharSet, EASTEUROPE_CHARSET);

  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, HFONT(SendMessageW(Control(form, vorlo::kOpenButton), WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  EXPECT_EQ(face, formFace);
  SelectObject(dc, HFONT(SendMessageW(Control(form, vorlo::kLogView), WM_GETFONT, 0, 0)));
  GetTextFaceW(dc, LF_FACESIZE, face);
  for (const wchar_t* letter : {L"W", L"0", L"."}) {
    SIZE narrow{}, other{};
    GetTextExtentPoint32W(dc, L"i", 1, &narrow);
    GetTextExtentPoint32W(dc, letter, 1, &other);
    EXPECT_EQ(other.cx, narrow.cx)
        << letter << " in " << testing::PrintToString(std::wstring(face));
  }
  DeleteDC(dc);
}

// A mode item for each mode as the look captions it, the first checked; the
// name fields flat, disabled and read-only; progress hidden at rest.
TEST_F(WindowTest, ControlsAtRest) {
  vorlo::MainWindow form;
  Show(form);
  EXPECT_EQ(Text(Control(form, vorlo::kOpenButton)), kOpenCaption);
  EXPECT_EQ(Text(Control(form, vorlo::kModeGroup)), Wide(vorlo::kLook.modeGroup));
  RECT group = vorlo::test::PlaceInParent(Control(form, vorlo::kModeGroup));
  for (size_t i = 0; i < vorlo::kLook.modeItems.size(); ++i) {
    HWND control = Control(form, ModeItem(int(i)));
    EXPECT_EQ(Text(control), Wide(vorlo::kLook.modeItems[i]));
    EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), i == 0 ? BST_CHECKED : BST_UNCHECKED);
    RECT item = vorlo::test::PlaceInParent(control);
    RECT inside{};
    EXPECT_TRUE(IntersectRect(&inside, &item, &group) && EqualRect(&inside, &item)) << i;
  }
  EXPECT_EQ(Control(form, ModeItem(int(vorlo::kModes.size()))), nullptr);
  for (int id : {vorlo::kInputNameField, vorlo::kOutputNameField}) {
    HWND field = Control(form, id);
    EXPECT_FALSE(IsWindowEnabled(field));
    EXPECT_TRUE(GetWindowLongPtrW(field, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongPtrW(field, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  }
  EXPECT_FALSE(IsWindowVisible(Control(form, vorlo::kProgressBar)));
}

// A file typed into the real dialog runs: its output is written and the
// window shows the names and the log.
TEST_F(WindowTest, RunFromTheDialog) {
  const std::wstring input = Input();
  vorlo::MainWindow form;
  Show(form);
  vorlo::test::ModalAnswer dialog(form.Handle(), [&input](HWND box) {
    for (HWND edit : vorlo::test::Children(box, L"Edit")) {
      if (Text(edit) != L"*.ztq") continue;
      SendMessageW(edit, WM_SETTEXT, 0, LPARAM(input.c_str()));
      vorlo::test::PressButton(box, IDOK);
      return;
    }
  });
  SendMessageW(Control(form, vorlo::kOpenButton), BM_CLICK, 0, 0);
  ASSERT_TRUE(dialog.Answered());
  ASSERT_TRUE(RunEnds(form));
  EXPECT_EQ(vorlo::test::ReadBytes(folder_ / "house_updated_KK_1.ztq"), ExpectedOutput(kSnappedKK));
  EXPECT_EQ(Text(Control(form, vorlo::kInputNameField)), L"house.ztq");
  EXPECT_EQ(Text(Control(form, vorlo::kOutputNameField)), L"house_updated_KK_1.ztq");
  EXPECT_EQ(LogInView(form), Lines(ExpectedLog(input, kSnappedKK), L"\r\n"));
}

// Return and Space press the focused button, as in a dialog: it asks for a
// file, which the test declines.
class KeyOnButton : public WindowTest, public testing::WithParamInterface<UINT> {};

TEST_P(KeyOnButton, PressesIt) {
  vorlo::MainWindow form;
  Show(form);
  HWND button = Control(form, vorlo::kOpenButton);
  SetFocus(button);
  vorlo::test::ModalAnswer dialog(form.Handle(),
                                  [](HWND box) { vorlo::test::PressButton(box, IDCANCEL); });
  PressKey(form.Handle(), button, GetParam());
  EXPECT_TRUE(PumpUntil(form.Handle(), [&] { return dialog.Answered(); }));
  vorlo::test::Pump(form.Handle());
  EXPECT_EQ(GetFocus(), button);
}

INSTANTIATE_TEST_SUITE_P(Window, KeyOnButton, testing::Values(UINT(VK_RETURN), UINT(VK_SPACE)),
                         [](const auto& row) {
                           return std::string(row.param == VK_RETURN ? "Return" : "Space");
                         });

// The mode item clicked is the grid the next run takes, and back.
TEST_F(WindowTest, ModesGiveTheirGrids) {
  const std::wstring input = Input();
  vorlo::MainWindow form;
  Show(form);
  SendMessageW(Control(form, ModeItem(1)), BM_CLICK, 0, 0);
  form.OpenFiles({input});
  ASSERT_TRUE(RunEnds(form));
  EXPECT_EQ(vorlo::test::ReadBytes(folder_ / "house_updated_GK_1.ztq"), ExpectedOutput(kSnappedGK));
  SendMessageW(Control(form, ModeItem(0)), BM_CLICK, 0, 0);
  form.OpenFiles({input});
  ASSERT_TRUE(RunEnds(form));
  EXPECT_EQ(vorlo::test::ReadBytes(folder_ / "house_updated_KK_1.ztq"), ExpectedOutput(kSnappedKK));
}

// The system's message box over the window: the program's name as caption,
// the message with its full stop, the stop icon and one OK.
TEST_F(WindowTest, FailedRunReports) {
  vorlo::MainWindow form;
  Show(form);
  ReportReader reader(form.Handle());
  form.OpenFiles({(folder_ / "missing.ztq").wstring()});
  ASSERT_TRUE(RunEnds(form));
  ASSERT_TRUE(reader.Shown());
  const Report& report = reader.Read();
  EXPECT_EQ(report.caption, L"Vorlofix");
  EXPECT_EQ(report.text, L"The specified file was not found.");
  EXPECT_EQ(report.buttons, 1u);
  EXPECT_TRUE(report.stopIcon);
}

// Files dropped on the window run one after another; the one that fails is
// reported, and what ran before it is written.
TEST_F(WindowTest, DroppedFilesRunInTurn) {
  const std::wstring input = Input();
  const auto failing = folder_ / "comma.ztq";
  vorlo::test::WriteBytes(failing, "<stones>\r\n<translation m41=\"0,5\"/>\r\n</stones>\r\n");
  vorlo::MainWindow form;
  Show(form);
  ReportReader reader(form.Handle());

  std::wstring names = input + L'\0' + failing.wstring() + L'\0' + L'\0';
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                             sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::memcpy(files + 1, names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(drop);
  PostMessageW(form.Handle(), WM_DROPFILES, WPARAM(drop), 0);

  ASSERT_TRUE(PumpUntil(form.Handle(), [&] { return reader.Shown(); }));
  ASSERT_TRUE(RunEnds(form));
  EXPECT_EQ(reader.Read().text, L"'0,5' is not a valid floating point value.");
  EXPECT_EQ(vorlo::test::ReadBytes(folder_ / "house_updated_KK_1.ztq"), ExpectedOutput(kSnappedKK));
  EXPECT_EQ(Text(Control(form, vorlo::kInputNameField)), L"comma.ztq");
}

// The engine's run, told through this host, waits at the line until released.

// However a run is cancelled, it ends without a report and leaves nothing
// behind, the log saying so in its last line; a window closed during the run
// closes once it ended.
enum class CancelBy { Escape, Button, Closing };

class CancelledRun : public WindowTest, public testing::WithParamInterface<CancelBy> {};

using HeldWindow = vorlo::test::HeldWindow<vorlo::MainWindow>;

TEST_P(CancelledRun, LeavesNothing) {
  const std::wstring input = Input();
  HeldWindow held("Found: 3");
  vorlo::MainWindow& form = held.Form();
  Show(form);
  HWND window = form.Handle();
  ReportReader reader(window);
  form.OpenFiles({input});
  ASSERT_TRUE(held.Reached());
  // What the run told before it held.
  vorlo::test::Pump(window);
  HWND button = Control(form, vorlo::kOpenButton);
  EXPECT_EQ(Text(button), L"Cancel");

  switch (GetParam()) {
  case CancelBy::Escape:
    PressKey(window, GetFocus(), VK_ESCAPE);
    break;
  case CancelBy::Button:
    SendMessageW(button, BM_CLICK, 0, 0);
    break;
  case CancelBy::Closing:
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    break;
  }
  const std::wstring logBefore = LogInView(form);
  held.Release();

  if (GetParam() == CancelBy::Closing) {
    ASSERT_TRUE(PumpUntil(window, [&] { return form.Handle() == nullptr; }));
    EXPECT_TRUE(logBefore.starts_with(L"Opened: "));
  } else {
    ASSERT_TRUE(RunEnds(form));
    const std::wstring log = LogInView(form);
    EXPECT_TRUE(log.ends_with(L"\r\nCancelled: nothing was written.\r\n"))
        << testing::PrintToString(log);
  }
  EXPECT_FALSE(reader.Shown());
  EXPECT_EQ(vorlo::test::Entries(folder_.Path()), std::vector<std::string>{"house.ztq"});
}

std::string CancelName(const testing::TestParamInfo<CancelBy>& row) {
  switch (row.param) {
  case CancelBy::Escape:
    return "Escape";
  case CancelBy::Button:
    return "Button";
  case CancelBy::Closing:
    return "Closing";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Window, CancelledRun,
                         testing::Values(CancelBy::Escape, CancelBy::Button, CancelBy::Closing),
                         CancelName);

// The session may end the process as soon as WM_ENDSESSION returns: by then
// the run is cancelled, its staged file gone and the window closed. Asked
// first, the window lets the session end.
TEST_F(WindowTest, EndOfTheSessionDuringARunLeavesNothing) {
  const std::wstring input = Input();
  HeldWindow held("Found: 3");
  vorlo::MainWindow& form = held.Form();
  Show(form);
  HWND window = form.Handle();
  ReportReader reader(window);
  form.OpenFiles({input});
  ASSERT_TRUE(held.Reached());
  // The staged output waits beside its input.
  ASSERT_EQ(vorlo::test::Entries(folder_.Path()).size(), 2u);

  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(vorlo::test::Entries(folder_.Path()).size(), 2u);
  SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_EQ(vorlo::test::Entries(folder_.Path()), std::vector<std::string>{"house.ztq"});
  EXPECT_FALSE(reader.Shown());
}

// A run that lasts shows how far it is over the log's bottom edge, and
// nothing of it once it has ended. Held at its first translation line, it
// has read all of a small file.
TEST_F(WindowTest, ProgressShowsDuringALongRun) {
  const std::wstring input = Input();
  HeldWindow held("Found: 3");
  vorlo::MainWindow& form = held.Form();
  Show(form);
  HWND bar = Control(form, vorlo::kProgressBar);
  form.OpenFiles({input});
  ASSERT_TRUE(held.Reached());
  EXPECT_TRUE(PumpUntil(form.Handle(), [bar] {
    return IsWindowVisible(bar) && SendMessageW(bar, PBM_GETPOS, 0, 0) == 1000;
  }));
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 1000);
  held.Release();
  ASSERT_TRUE(RunEnds(form));
  EXPECT_FALSE(IsWindowVisible(bar));
}

// Keys select as in a text box; Ctrl+C puts the selection on the clipboard
// as Windows text, Ctrl+A all of it.
TEST_F(WindowTest, SelectionAndCopy) {
  const std::wstring input = Input();
  vorlo::MainWindow form;
  Show(form);
  form.OpenFiles({input});
  ASSERT_TRUE(RunEnds(form));
  HWND window = form.Handle();
  HWND log = Control(form, vorlo::kLogView);
  const std::vector<std::wstring> lines = ExpectedLog(input, kSnappedKK);

  PressKey(window, log, VK_HOME, true);
  PressKey(window, log, VK_DOWN, false, true);
  PressKey(window, log, VK_DOWN, false, true);
  PressKey(window, log, VK_RIGHT, false, true);
  PressKey(window, log, 'C', true);
  EXPECT_EQ(ClipboardText(window), lines[0] + L"\r\n" + lines[1] + L"\r\n" + lines[2].substr(0, 1));

  PressKey(window, log, 'A', true);
  PressKey(window, log, 'C', true);
  EXPECT_EQ(ClipboardText(window), Lines(lines, L"\r\n"));
}

// A drag from a row's start to another's selects whole lines between them.
TEST_F(WindowTest, MouseSelects) {
  const std::wstring input = Input();
  vorlo::MainWindow form;
  Show(form);
  form.OpenFiles({input});
  ASSERT_TRUE(RunEnds(form));
  HWND log = Control(form, vorlo::kLogView);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, HFONT(SendMessageW(log, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  DeleteDC(dc);
  const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  const auto row = [lineHeight](int index) {
    return MAKELPARAM(0, 4 + index * lineHeight + lineHeight / 2);
  };
  SendMessageW(log, WM_LBUTTONDOWN, MK_LBUTTON, row(1));
  SendMessageW(log, WM_MOUSEMOVE, MK_LBUTTON, row(3));
  SendMessageW(log, WM_LBUTTONUP, 0, row(3));
  PressKey(form.Handle(), log, 'C', true);
  const std::vector<std::wstring> lines = ExpectedLog(input, kSnappedKK);
  EXPECT_EQ(ClipboardText(form.Handle()), lines[1] + L"\r\n" + lines[2] + L"\r\n");
}

// A run that only logs "line 0" to "line count - 1", a megabyte at a time.
vorlo::FixFunction NumberedLines(int count) {
  return [count](const std::u16string&, const vorlo::Mode&, vorlo::FixHost& host,
                 const vorlo::StopRequest&) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
      lines += "line " + std::to_string(i) + "\n";
      if (lines.size() > (1 << 20)) {
        host.AppendLogLines(lines);
        lines.clear();
      }
    }
    host.AppendLogLines(lines);
    return vorlo::RunCounts{};
  };
}

// A run whose log never stops coming leaves the window's queue no idle
// moment, in which alone the system delivers input, paints and fires timers:
// the window still shows the log as it grows, after half a second the
// progress bar, and a real Esc key cancels the run.
TEST_F(WindowTest, ARunThatKeepsItBusyIsShownAndCancelled) {
  vorlo::MainWindow form([](const std::u16string&, const vorlo::Mode&, vorlo::FixHost& host,
                            const vorlo::StopRequest& stop) {
    std::string piece;
    for (int i = 0; i < 1000; ++i) piece += "busy line\n";
    const auto until = std::chrono::steady_clock::now() + kTimeout;
    for (uint64_t done = 0; !stop.Made() && std::chrono::steady_clock::now() < until; ++done) {
      host.AppendLogLines(piece);
      host.Progress(done % 1000, 1000);
    }
    if (stop.Made()) throw vorlo::Cancelled();
    return vorlo::RunCounts{};
  });
  Show(form);
  SetForegroundWindow(form.Handle());
  vorlo::test::TextDrawn drawn;
  form.OpenFiles({L"C:\\busy.ztq"});
  HWND bar = Control(form, vorlo::kProgressBar);
  EXPECT_TRUE(PumpUntil(form.Handle(), [&] {
    return IsWindowVisible(bar) && !drawn.Texts().empty() && drawn.Texts().back() == L"busy line";
  }));

  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_ESCAPE;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  ASSERT_TRUE(RunEnds(form));
  EXPECT_TRUE(LogInView(form).ends_with(L"\r\nCancelled: nothing was written.\r\n"));
}

// WM_GETTEXT answers with the rows in view, as a memo's text was read: at the
// top the first lines, after a run the last.
TEST_F(WindowTest, TextIsTheRowsInView) {
  constexpr int kLines = 1000;
  vorlo::MainWindow form(NumberedLines(kLines));
  Show(form);
  form.OpenFiles({L"C:\\any.ztq"});
  ASSERT_TRUE(RunEnds(form));
  HWND log = Control(form, vorlo::kLogView);

  const auto rows = [](const std::wstring& text) {
    std::vector<std::wstring> found;
    for (size_t start = 0; start <= text.size();) {
      const size_t end = std::min(text.find(L"\r\n", start), text.size());
      found.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return found;
  };
  const std::vector<std::wstring> atEnd = rows(LogInView(form));
  ASSERT_GT(atEnd.size(), 10u);
  EXPECT_EQ(atEnd.back(), L"");
  for (size_t i = 0; i + 1 < atEnd.size(); ++i)
    EXPECT_EQ(atEnd[i], L"line " + std::to_wstring(kLines - int(atEnd.size()) + 1 + int(i)));

  PressKey(form.Handle(), log, VK_HOME, true);
  const std::vector<std::wstring> atTop = rows(LogInView(form));
  ASSERT_EQ(atTop.size(), atEnd.size());
  for (size_t i = 0; i < atTop.size(); ++i) EXPECT_EQ(atTop[i], L"line " + std::to_wstring(i));
  EXPECT_EQ(SendMessageW(log, WM_GETTEXTLENGTH, 0, 0), LRESULT(LogInView(form).size()));
}

// However long the log, a scroll draws only the rows in view: two million
// lines, scrolled to the top and to the end again by key and by scroll bar.
TEST_F(WindowTest, DrawsOnlyTheRowsInView) {
  constexpr int kLines = 2'000'000;
  vorlo::MainWindow form(NumberedLines(kLines));
  Show(form);
  form.OpenFiles({L"C:\\any.ztq"});
  ASSERT_TRUE(RunEnds(form));
  HWND log = Control(form, vorlo::kLogView);
  // Once painted, the bar shows the end of the whole log.
  UpdateWindow(log);
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  GetScrollInfo(log, SB_VERT, &bar);
  const size_t rows = bar.nPage;
  ASSERT_GT(rows, 10u);
  EXPECT_EQ(bar.nMax, kLines);
  EXPECT_EQ(bar.nPos, kLines + 1 - int(rows));

  vorlo::test::TextDrawn drawn;
  // Consecutive lines from first on: the whole rows, and at most one more
  // partly shown below them.
  const auto expectDrawn = [&](int first, size_t count) {
    const std::vector<std::wstring>& texts = drawn.Texts();
    EXPECT_GE(texts.size(), count);
    EXPECT_LE(texts.size(), count + 1);
    for (size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(texts[i], L"line " + std::to_wstring(first + int(i))) << i;
    drawn.Clear();
  };
  // At the end the last row is the empty place after the last line.
  const int firstAtEnd = kLines - int(rows) + 1;

  PressKey(form.Handle(), log, VK_HOME, true);
  UpdateWindow(log);
  expectDrawn(0, rows);
  PressKey(form.Handle(), log, VK_END, true);
  UpdateWindow(log);
  expectDrawn(firstAtEnd, rows - 1);
  SendMessageW(log, WM_VSCROLL, SB_TOP, 0);
  UpdateWindow(log);
  expectDrawn(0, rows);
  SendMessageW(log, WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(log);
  expectDrawn(firstAtEnd, rows - 1);
}

// A program started with a command line, ended by force when the test ends
// before it closed.
class StartedProgram {
public:
  StartedProgram(const std::wstring& program, std::wstring line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &started_))
      CloseHandle(started_.hThread);
  }
  ~StartedProgram() {
    if (!started_.hProcess) return;
    if (WaitForSingleObject(started_.hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(started_.hProcess, 1);
      WaitForSingleObject(started_.hProcess, DWORD(kTimeout.count()));
    }
    CloseHandle(started_.hProcess);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Started() const { return started_.hProcess != nullptr; }

  // Its window once shown, else null.
  HWND Window() const {
    struct Search {
      DWORD process;
      HWND found = nullptr;
    } search{started_.dwProcessId};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          if (process != s->process || !IsWindowVisible(window)) return TRUE;
          s->found = window;
          return FALSE;
        },
        LPARAM(&search));
    return search.found;
  }

  // Closes its window as a user would: whether it then ended with status 0.
  bool Close() {
    if (HWND window = Window()) PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD status = 1;
    return WaitForSingleObject(started_.hProcess, DWORD(kTimeout.count())) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(started_.hProcess, &status) && status == 0;
  }

private:
  PROCESS_INFORMATION started_{};
};

// The program itself, as Explorer's "Open with" starts it: the file's name
// quoted after the program's. The file is fixed at once, and the window
// stays until it is closed.
TEST_F(WindowTest, ProgramFixesTheFileItIsStartedWith) {
  const std::filesystem::path folder = folder_ / "my plans";
  std::filesystem::create_directory(folder);
  const std::filesystem::path input = folder / "house.ztq";
  const std::filesystem::path output = folder / "house_updated_KK_1.ztq";
  vorlo::test::WriteBytes(input, CrLfLines(kInput));
  const std::wstring program = std::filesystem::path(VORLOFIX_WINDOW).wstring();
  StartedProgram started(program, L"\"" + program + L"\" \"" + input.wstring() + L"\"");
  ASSERT_TRUE(started.Started());

  const auto fixed = [&] {
    HWND window = started.Window();
    return window && Text(GetDlgItem(window, vorlo::kOpenButton)) == kOpenCaption &&
           std::filesystem::exists(output);
  };
  const auto until = std::chrono::steady_clock::now() + kTimeout;
  while (!fixed() && std::chrono::steady_clock::now() < until) Sleep(50);
  ASSERT_TRUE(fixed());
  EXPECT_EQ(vorlo::test::ReadBytes(output), ExpectedOutput(kSnappedKK));
  EXPECT_TRUE(started.Close());
}

} // namespace
