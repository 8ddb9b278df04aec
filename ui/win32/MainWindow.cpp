#include "MainWindow.h"

#include "ControlId.h"
#include "ControlPlaces.h"
#include "GdiObject.h"
#include "OpenFileDialog.h"
#include "TextWidths.h"
#include "WideText.h"
#include "WindowObject.h"
#include "base/ErrorReportText.h"
#include "base/Errors.h"
#include "core/ApplicationTitle.h"
#include "core/WindowLayout.h"
#include "core/WindowLook.h"

#include <algorithm>
#include <commctrl.h>
#include <exception>
#include <shellapi.h>
#include <stdexcept>
#include <utility>

namespace {

constexpr wchar_t kClassName[] = L"VorloFixMainWindow";
constexpr COLORREF kBackground =
    RGB(vorlo::kLook.background.red, vorlo::kLook.background.green, vorlo::kLook.background.blue);
constexpr UINT kMailArrived = WM_APP + 1;
// The core's timer, and the one that takes the run's mail after input, paints
// and the core's timer had their turn.
constexpr UINT_PTR kTimerId = 1;
constexpr UINT_PTR kTurnTimerId = 2;
// How often a window busy with a run's mail still paints.
constexpr UINT kShowEveryMs = 40;
// Not WS_CLIPCHILDREN: a group box draws only its frame and caption, and
// the window's own background must show inside it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;

struct NameLabel {
  int id;
  std::string_view vorlo::WindowLook::*caption;
  vorlo::Box vorlo::WindowLayout::*box;
};
constexpr NameLabel kNameLabels[] = {
    {vorlo::kInputNameLabel, &vorlo::WindowLook::inputNameLabel,
     &vorlo::WindowLayout::inputNameLabel},
    {vorlo::kOutputNameLabel, &vorlo::WindowLook::outputNameLabel,
     &vorlo::WindowLayout::outputNameLabel},
};

std::wstring Wide(std::string_view text) {
  return vorlo::WideFromUtf8(text);
}

// The DPI the window is shown at. Before Windows 10 there is one for the
// whole system.
int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return int(dpi);
  }
  const vorlo::WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

// The frame around a client area, its edges as wide as they are at dpi.
RECT Frame(SIZE client, DWORD style, DWORD exStyle, int dpi) {
  using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT frame{0, 0, client.cx, client.cy};
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, UINT(dpi)))
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return frame;
}

// The DPI to lay the window out at, on a monitor of dpi: as much of it as
// the monitor's work area has room for, so that the window fits whole.
int LayoutDpi(HMONITOR screen, int dpi) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(screen, &monitor)) return dpi;
  const RECT frame = Frame({0, 0}, kStyle, kExStyle, dpi);
  return vorlo::DpiThatFits(
      dpi, (monitor.rcWork.right - monitor.rcWork.left) - (frame.right - frame.left),
      (monitor.rcWork.bottom - monitor.rcWork.top) - (frame.bottom - frame.top));
}

std::u16string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return vorlo::Utf16FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

// Relative names are the working folder's, as the dialog's would be.
std::u16string FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return vorlo::Utf16FromWide(path);
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  return vorlo::Utf16FromWide(full);
}

vorlo::UniqueFont MakeFont(const wchar_t* face, int pixels, BYTE characterSet,
                           BYTE pitchAndFamily) {
  vorlo::UniqueFont font(CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, characterSet,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     pitchAndFamily, face));
  if (!font) throw std::runtime_error("The window's fonts cannot be made");
  return font;
}

vorlo::UniqueFont MakeFormFont(int pixels) {
  return MakeFont(Wide(vorlo::kLook.formFace).c_str(), pixels, DEFAULT_CHARSET,
                  DEFAULT_PITCH | FF_SWISS);
}

// The layout's size for the form's face, or the largest below it at which the
// system draws every caption as wide as it measures it: the controls fit
// their captions to the measure, and a group box cuts its caption there.
// Wine's Tahoma draws captions up to five pixels wider than it measures
// them at 14 pixels, the size at 125 %.
int FormFontPixels(HWND window, int pixels) {
  const std::string_view captions[] = {vorlo::kLook.inputNameLabel, vorlo::kLook.outputNameLabel,
                                       vorlo::kLook.openCaption, vorlo::kLook.cancelCaption,
                                       vorlo::kLook.modeGroup};
  for (; pixels > 1; --pixels) {
    const vorlo::UniqueFont font(MakeFormFont(pixels));
    const auto asMeasured = [&](std::string_view caption) {
      const vorlo::TextWidths widths = vorlo::WidthsOf(window, font.Get(), Wide(caption));
      return widths.drawn == widths.measured;
    };
    if (std::ranges::all_of(captions, asMeasured) &&
        std::ranges::all_of(vorlo::kLook.modeItems, asMeasured))
      break;
  }
  return pixels;
}

void Place(HWND control, const vorlo::Box& box) {
  SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box widened to the left by extra pixels, still ending where it ends.
vorlo::Box WidenedLeft(const vorlo::Box& box, int extra) {
  return {box.left - extra, box.top, box.width + extra, box.height};
}

} // namespace

namespace vorlo {

MainWindow::MainWindow(FixFunction fix)
    : title_(ApplicationTitle(ExecutablePath())), core_(*this, *this, std::move(fix), title_) {
  static const ATOM registered = [] {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &GuardedProcedure<MainWindow, &MainWindow::window_>;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hIcon = LoadIconW(type.hInstance, L"MAINICON");
    type.hIconSm = type.hIcon;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type);
  }();
  if (!registered) throw std::runtime_error("The window's class cannot be registered");

  background_ = UniqueBrush(CreateSolidBrush(kBackground));
  // A single frame: not resizable by dragging, yet it can be maximized, the
  // controls keeping their places and sizes.
  CreateWindowExW(kExStyle, kClassName, Wide(kLook.caption).c_str(), kStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("The window cannot be created");
  mailTarget_ = window_;
  try {
    const int dpi = WindowDpi(window_);
    MakeFonts(LayoutDpi(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), dpi));
    CreateControls();
    PlaceControls();
    const RECT frame = Frame({layout_.client.width, layout_.client.height}, kStyle, kExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } catch (...) {
    DestroyWindow(window_);
    throw;
  }
}

// The run first (the core closes the window once it ended), then the window
// and its controls, and only then, as members, the fonts and the brush they
// drew with.
MainWindow::~MainWindow() {
  core_.EndRunAndClose();
  if (window_) DestroyWindow(window_);
}

// Made at the layout's DPI; the controls are told of fonts made anew.
void MainWindow::MakeFonts(int dpi) {
  layout_ = LayoutAt(dpi);
  UniqueFont form = MakeFormFont(FormFontPixels(window_, layout_.fontPixels));
  // Where the log's face is missing, the font mapper takes a fixed-pitch one.
  UniqueFont log = MakeFont(Wide(kLook.logFace).c_str(), layout_.fontPixels, EASTEUROPE_CHARSET,
                            FIXED_PITCH | FF_MODERN);
  for (HWND control = GetWindow(window_, GW_CHILD); control;
       control = GetWindow(control, GW_HWNDNEXT)) {
    if (!logView_ || control != logView_->Handle())
      SendMessageW(control, WM_SETFONT, WPARAM(form.Get()), TRUE);
  }
  if (logView_) logView_->SetFont(log.Get(), layout_.logMargin);
  // The old ones go once no control draws with them.
  formFont_ = std::move(form);
  logFont_ = std::move(log);
}

HWND MainWindow::AddControl(const wchar_t* type, const wchar_t* text, DWORD style, int id) {
  HWND control = CreateWindowExW(0, type, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                                 HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
  if (!control) throw std::runtime_error("The window's controls cannot be created");
  SendMessageW(control, WM_SETFONT, WPARAM(formFont_.Get()), FALSE);
  return control;
}

// Made in tab order: the log first, then the button, the modes and the
// names. The progress bar comes before the log, so that it lies above it.
void MainWindow::CreateControls() {
  for (const NameLabel& label : kNameLabels)
    AddControl(L"STATIC", Wide(kLook.*label.caption).c_str(), SS_LEFTNOWORDWRAP | SS_NOPREFIX,
               label.id);

  progressBar_ =
      CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, window_,
                      HMENU(INT_PTR(kProgressBar)), GetModuleHandleW(nullptr), nullptr);
  if (!progressBar_) throw std::runtime_error("The window's controls cannot be created");
  SendMessageW(progressBar_, PBM_SETRANGE32, 0, 1000);

  logView_ =
      std::make_unique<LogView>(window_, kLogView, logFont_.Get(), layout_.logMargin, title_);
  finder_ = std::make_unique<LogFinder>(window_, *logView_, title_);

  openButton_ = AddControl(L"BUTTON", Wide(kLook.openCaption).c_str(), WS_TABSTOP | BS_PUSHBUTTON,
                           kOpenButton);
  AddControl(L"BUTTON", Wide(kLook.modeGroup).c_str(), BS_GROUPBOX, kModeGroup);
  // The first mode is the one a program starts in.
  for (size_t i = 0; i < kLook.modeItems.size(); ++i) {
    const DWORD style = i == 0 ? WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON : BS_AUTORADIOBUTTON;
    HWND item =
        AddControl(L"BUTTON", Wide(kLook.modeItems[i]).c_str(), style, kFirstModeItem + int(i));
    if (i == 0) SendMessageW(item, BM_SETCHECK, BST_CHECKED, 0);
  }

  for (int id : {kInputNameField, kOutputNameField}) {
    // A thin line, not the sunken frame.
    HWND field = AddControl(
        L"EDIT", L"",
        WS_GROUP | WS_TABSTOP | WS_BORDER | WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL, id);
    (id == kInputNameField ? inputNameField_ : outputNameField_) = field;
  }
  SetFocus(logView_->Handle());
  lastFocus_ = logView_->Handle();
}

void MainWindow::PlaceControls() {
  for (const ControlPlace& control : kControlPlaces)
    Place(GetDlgItem(window_, control.id), layout_.*control.box);
  for (size_t i = 0; i < layout_.modeItems.size(); ++i)
    Place(GetDlgItem(window_, kFirstModeItem + int(i)), layout_.modeItems[i]);
  for (const NameLabel& label : kNameLabels) {
    // Wider than its box where the face needs it, still ending where the box
    // ends, so that the caption shows whole and on one line.
    const Box& box = layout_.*label.box;
    HWND control = GetDlgItem(window_, label.id);
    const int drawn = WidthsOf(control, formFont_.Get(), Wide(kLook.*label.caption)).drawn;
    Place(control, WidenedLeft(box, std::max(0, drawn - box.width)));
  }
}

// Fonts and places for the new DPI, and the frame where the system suggests,
// as large as the layout needs.
void MainWindow::DpiChanged(int dpi, const RECT& suggested) {
  const int layoutDpi = LayoutDpi(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), dpi);
  MakeFonts(layoutDpi);
  PlaceControls();
  // The suggested frame holds the layout at dpi; a smaller one needs less.
  RECT frame = suggested;
  if (layoutDpi != dpi) {
    frame = Frame({layout_.client.width, layout_.client.height}, kStyle, kExStyle, dpi);
    OffsetRect(&frame, suggested.left - frame.left, suggested.top - frame.top);
  }
  SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::Dispatch(MSG& message) {
  if (finder_ && finder_->PreTranslate(message)) return;
  if (window_ && IsDialogMessageW(window_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void MainWindow::OpenFiles(const std::vector<std::wstring>& paths) {
  std::vector<std::u16string> files;
  for (const std::wstring& path : paths) files.push_back(FullPath(path));
  core_.FilesGiven(std::move(files));
}

void MainWindow::ReportEscaped(const std::u16string& message) {
  ShowErrorReport({title_, ErrorReportText(message)});
}

LRESULT MainWindow::Receive(UINT message, WPARAM w, LPARAM l) {
  if (message == LogFinder::DialogMessage() && message != 0) {
    finder_->DialogSent(*reinterpret_cast<const FINDREPLACEW*>(l));
    return 0;
  }
  switch (message) {
  case WM_COMMAND:
    Command(LOWORD(w), HIWORD(w));
    return 0;
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORBTN: {
    const auto control = reinterpret_cast<HWND>(l);
    // The name fields keep the system's look of a disabled field.
    if (control == inputNameField_ || control == outputNameField_) break;
    SetBkColor(reinterpret_cast<HDC>(w), kBackground);
    return LRESULT(background_.Get());
  }
  case WM_ERASEBKGND: {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(reinterpret_cast<HDC>(w), &client, background_.Get());
    return 1;
  }
  case WM_ACTIVATE:
    if (LOWORD(w) == WA_INACTIVE) {
      if (HWND focused = GetFocus(); focused && IsChild(window_, focused)) lastFocus_ = focused;
    }
    break;
  case WM_SETFOCUS:
    if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
    return 0;
  case WM_DPICHANGED:
    DpiChanged(LOWORD(w), *reinterpret_cast<const RECT*>(l));
    return 0;
  case WM_DROPFILES:
    FilesDropped(reinterpret_cast<HDROP>(w));
    return 0;
  case WM_TIMER:
    if (w == kTimerId) {
      StopTimer();
      core_.TimerFired();
      return 0;
    }
    if (w == kTurnTimerId) {
      KillTimer(window_, kTurnTimerId);
      turnDue_.reset();
      core_.MailArrived();
      return 0;
    }
    break;
  case kMailArrived:
    TakeOrHoldMail();
    return 0;
  case WM_CLOSE:
    if (core_.CloseRequested()) DestroyWindow(window_);
    return 0;
  // The window never holds up the end of a session (WM_QUERYENDSESSION is
  // left to the default, which agrees), and the process may be ended as soon
  // as this returns: a run going is cancelled and waited for first, so that
  // its staged file is gone.
  case WM_ENDSESSION:
    if (w) core_.EndRunAndClose();
    return 0;
  default:
    break;
  }
  return DefWindowProcW(window_, message, w, l);
}

void MainWindow::Command(int id, int notification) {
  switch (id) {
  case kOpenButton:
    if (notification == BN_CLICKED) core_.OpenClicked();
    break;
  // Return presses the focused button, as in a dialog.
  case IDOK:
    if (GetFocus() == openButton_) core_.OpenClicked();
    break;
  case IDCANCEL:
    core_.CancelRequested();
    break;
  case kLogView:
    if (notification == kFindChosen) finder_->Open();
    if (notification == kFindNotFound) finder_->NotFound();
    break;
  default:
    if (finder_ && finder_->Command(id)) break;
    if (id >= kFirstModeItem && id < kFirstModeItem + int(kModes.size()) &&
        notification == BN_CLICKED)
      core_.ModeChosen(id - kFirstModeItem);
    break;
  }
}

// Files only: a drop holding anything else is refused as a whole.
void MainWindow::FilesDropped(HDROP drop) {
  std::vector<std::wstring> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), UINT(name.size())));
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      files.clear();
      break;
    }
    files.push_back(std::move(name));
  }
  DragFinish(drop);
  if (!files.empty()) OpenFiles(files);
}

std::optional<std::u16string> MainWindow::AskForFile() {
  std::optional<std::wstring> chosen = vorlo::AskForFile(window_);
  if (!chosen) return std::nullopt;
  return Utf16FromWide(*chosen);
}

void MainWindow::ShowInputName(std::string_view name) {
  SetWindowTextW(inputNameField_, WideFromUtf8(name).c_str());
}

void MainWindow::ShowOutputName(std::string_view name) {
  SetWindowTextW(outputNameField_, WideFromUtf8(name).c_str());
}

void MainWindow::ClearLog() {
  logView_->Clear();
}

void MainWindow::AppendLog(std::string_view lines) {
  logView_->AppendLines(lines);
}

void MainWindow::SetButtonCaption(std::string_view caption) {
  SetWindowTextW(openButton_, WideFromUtf8(caption).c_str());
}

void MainWindow::ShowProgress(const ProgressShown& progress) {
  const LONG_PTR style = GetWindowLongPtrW(progressBar_, GWL_STYLE);
  const bool busy = progress.visible && progress.busy;
  if (busy != ((style & PBS_MARQUEE) != 0)) {
    SetWindowLongPtrW(progressBar_, GWL_STYLE, busy ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
    SendMessageW(progressBar_, PBM_SETMARQUEE, busy, 0);
  }
  SendMessageW(progressBar_, PBM_SETPOS, progress.visible && !busy ? progress.permille : 0, 0);
  ShowWindow(progressBar_, progress.visible ? SW_SHOWNA : SW_HIDE);
}

void MainWindow::ShowErrorReport(const ErrorReport& report) {
  MessageBoxW(window_, WideFromUtf16(report.text).c_str(), WideFromUtf16(report.title).c_str(),
              MB_OK | MB_ICONSTOP);
}

void MainWindow::StartTimer(std::chrono::milliseconds delay) {
  SetTimer(window_, kTimerId, UINT(delay.count()), nullptr);
}

void MainWindow::StopTimer() {
  KillTimer(window_, kTimerId);
}

// The system serves posted messages before input, paints and timers, and a
// run's mail is posted again as soon as it is taken: a run that logs faster
// than the window shows it would keep them all waiting, a click on Cancel
// among them. So the mail is held back while input waits or a timer is due:
// the mailbox posts nothing until it is taken, the queue drains, and the turn
// timer, served last of all, takes it. Paints get their turn every
// kShowEveryMs, the turn timer being due by then.
void MainWindow::TakeOrHoldMail() {
  const DWORD waiting = HIWORD(GetQueueStatus(QS_INPUT | QS_TIMER));
  if (waiting) {
    if (!turnDue_ || GetTickCount64() < *turnDue_) StartTurnTimer(USER_TIMER_MINIMUM);
    return;
  }
  core_.MailArrived();
  if (!turnDue_ && HIWORD(GetQueueStatus(QS_PAINT))) StartTurnTimer(kShowEveryMs);
}

void MainWindow::StartTurnTimer(UINT delay) {
  turnDue_ = GetTickCount64() + delay;
  SetTimer(window_, kTurnTimerId, delay, nullptr);
}

void MainWindow::Close() {
  DestroyWindow(window_);
}

// From the run's thread.
void MainWindow::PostMailArrived() {
  PostMessageW(mailTarget_, kMailArrived, 0, 0);
}

} // namespace vorlo
