#include "LogView.h"

#include "GlobalMemory.h"
#include "PaintDc.h"
#include "SystemMessage.h"
#include "WideText.h"
#include "base/ErrorReportText.h"
#include "core/log/LogTextInView.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <windowsx.h>

namespace vorlo {

namespace {

constexpr wchar_t kClassName[] = L"VorloFixLogView";
constexpr UINT kCopyCommand = 1;
constexpr UINT kSelectAllCommand = 2;
constexpr UINT kFindCommand = 3;
constexpr UINT_PTR kFindSliceTimer = 1;

// The scroll bar counts in ints: a log of more lines than that scrolls no
// further than its first INT_MAX lines.
int ToBar(std::ptrdiff_t line) {
  return int(std::clamp<std::ptrdiff_t>(line, 0, INT_MAX));
}

bool KeyIsDown(int key) {
  return GetKeyState(key) < 0;
}

// Windows text: lines joined by CR LF.
std::wstring WithCrLf(std::u16string_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (const char16_t unit : text) {
    if (unit == u'\n') result += L'\r';
    result += wchar_t(unit);
  }
  return result;
}

} // namespace

LogView::LogView(HWND parent, int id, HFONT font, int margin, std::u16string errorTitle)
    : errorTitle_(std::move(errorTitle)), font_(font), margin_(margin) {
  static const ATOM registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_DBLCLKS;
    type.lpfnWndProc = &GuardedProcedure<LogView, &LogView::window_>;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type);
  }();
  if (registered) {
    CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"",
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                    parent, HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), this);
  }
  if (!window_) throw std::runtime_error("The log view cannot be created");
  SetFont(font, margin);
}

LogView::~LogView() {
  if (window_) DestroyWindow(window_);
}

void LogView::AppendLines(std::string_view utf8) {
  log_.AppendLines(utf8);
  // Drawing the bar costs milliseconds under some systems: a run's pieces of
  // log come faster than the view paints, and the bar is brought up to date
  // once for all of them when it does.
  scrollBarStale_ = true;
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::SetFont(HFONT font, int margin) {
  font_ = font;
  margin_ = margin;
  measureFont_.reset();
  measureFont_.emplace(measure_.Get(), font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(measure_.Get(), &metrics);
  lineHeight_ = std::max(1, int(metrics.tmHeight + metrics.tmExternalLeading));
  Resized();
}

void LogView::Clear() {
  log_.Clear();
  KillTimer(window_, kFindSliceTimer);
  UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

LRESULT LogView::Receive(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_PAINT:
    Paint();
    return 0;
  case WM_ERASEBKGND:
    return 1; // Paint covers every pixel
  case WM_SIZE:
    Resized();
    return 0;
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    InvalidateRect(window_, nullptr, FALSE);
    return 0;
  case WM_GETDLGCODE:
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  case WM_KEYDOWN:
    KeyDown(w);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    SetFocus(window_);
    SetCapture(window_);
    const RECT area = TextArea();
    const std::ptrdiff_t top = log_.Top();
    log_.Press(GET_X_LPARAM(l) - area.left, GET_Y_LPARAM(l) - area.top, (w & MK_SHIFT) != 0);
    CaretMoved(top);
    return 0;
  }
  case WM_MOUSEMOVE:
    if (GetCapture() == window_ && (w & MK_LBUTTON)) {
      const RECT area = TextArea();
      const std::ptrdiff_t top = log_.Top();
      log_.Drag(GET_X_LPARAM(l) - area.left, GET_Y_LPARAM(l) - area.top);
      CaretMoved(top);
    }
    return 0;
  case WM_LBUTTONUP:
    if (GetCapture() == window_) ReleaseCapture();
    return 0;
  case WM_MOUSEWHEEL: {
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // A page a notch comes as UINT_MAX.
    Scrolled(log_.Wheel(GET_WHEEL_DELTA_WPARAM(w), int(std::min<UINT>(perNotch, 100))));
    return 0;
  }
  case WM_VSCROLL:
    Scroll(w);
    return 0;
  case WM_TIMER:
    if (w != kFindSliceTimer) break;
    KillTimer(window_, kFindSliceTimer);
    FindSliceEnded(log_.FindMore());
    return 0;
  case WM_CONTEXTMENU:
    ShowContextMenu(l);
    return 0;
  case WM_GETFONT:
    return LRESULT(font_);
  case WM_GETTEXTLENGTH:
    return TextInView(0, nullptr);
  case WM_GETTEXT:
    return TextInView(w, reinterpret_cast<wchar_t*>(l));
  case WM_SETTEXT:
    return FALSE;
  default:
    break;
  }
  return DefWindowProcW(window_, message, w, l);
}

void LogView::ReportEscaped(const std::u16string& message) {
  Report(ErrorReportText(message));
}

// Over the top-level window, as the window's own reports are.
void LogView::Report(const std::u16string& text) {
  MessageBoxW(GetAncestor(window_, GA_ROOT), WideFromUtf16(text).c_str(),
              WideFromUtf16(errorTitle_).c_str(), MB_OK | MB_ICONSTOP);
}

// The text on its own: measuring it within a longer text would lay out all of
// that for every prefix.
int LogView::Advance(std::u16string_view text) const {
  SIZE size{};
  GetTextExtentPoint32W(measure_.Get(), reinterpret_cast<const wchar_t*>(text.data()),
                        int(text.size()), &size);
  return int(size.cx);
}

RECT LogView::TextArea() const {
  RECT area{};
  GetClientRect(window_, &area);
  InflateRect(&area, -margin_, -margin_);
  area.right = std::max(area.right, area.left);
  area.bottom = std::max(area.bottom, area.top);
  return area;
}

// Drawn off screen and copied at once: the log repaints many times a second
// during a run, and drawn in place it would flicker.
void LogView::Paint() {
  if (scrollBarStale_) UpdateScrollBar();
  const PaintDc dc(window_);
  const RECT& dirty = dc.Area();
  RECT client{};
  GetClientRect(window_, &client);
  const MemoryDc buffer(dc.Get());
  const UniqueBitmap picture(CreateCompatibleBitmap(dc.Get(), std::max(1, int(client.right)),
                                                    std::max(1, int(client.bottom))));
  if (buffer && picture) {
    const SelectedObject selected(buffer.Get(), picture.Get());
    Draw(buffer.Get(), dirty);
    BitBlt(dc.Get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
           buffer.Get(), dirty.left, dirty.top, SRCCOPY);
  } else {
    Draw(dc.Get(), dirty);
  }
}

void LogView::Draw(HDC dc, const RECT& paint) {
  FillRect(dc, &paint, GetSysColorBrush(COLOR_WINDOW));
  const RECT area = TextArea();
  RECT dirty{};
  if (!IntersectRect(&dirty, &paint, &area)) return;
  const SelectedObject font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  const LogPaint shown = log_.Paint(dirty.top - area.top, dirty.bottom - area.top);
  for (const LogRow& row : shown.rows) {
    const auto* text = reinterpret_cast<const wchar_t*>(row.text.data());
    const int y = area.top + row.y;
    const RECT line{area.left, y, area.right, y + lineHeight_};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    ExtTextOutW(dc, area.left, y, ETO_CLIPPED, &line, text, UINT(row.text.size()), nullptr);
    if (!row.selected) continue;
    // FillRect draws past the text area where ExtTextOutW clips.
    RECT selected{area.left + row.selected->left, y,
                  std::min(area.left + row.selected->right, area.right), y + lineHeight_};
    FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    ExtTextOutW(dc, area.left, y, ETO_CLIPPED, &selected, text, UINT(row.text.size()), nullptr);
  }
  // This face shows the caret on whole rows only.
  if (GetFocus() == window_ && shown.caret && shown.caret->y / lineHeight_ < log_.RowsInView()) {
    const LogBox& caret = *shown.caret;
    const int x = area.left + caret.x;
    const int y = area.top + caret.y;
    RECT bar{x, y, x + caret.width, std::min(y + caret.height, int(area.bottom))};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

void LogView::KeyDown(WPARAM key) {
  LogKey logKey;
  switch (key) {
  case VK_LEFT:
    logKey = LogKey::Left;
    break;
  case VK_RIGHT:
    logKey = LogKey::Right;
    break;
  case VK_UP:
    logKey = LogKey::Up;
    break;
  case VK_DOWN:
    logKey = LogKey::Down;
    break;
  case VK_PRIOR:
    logKey = LogKey::PageUp;
    break;
  case VK_NEXT:
    logKey = LogKey::PageDown;
    break;
  case VK_HOME:
    logKey = LogKey::Home;
    break;
  case VK_END:
    logKey = LogKey::End;
    break;
  case 'A':
    logKey = LogKey::A;
    break;
  case 'C':
    logKey = LogKey::C;
    break;
  default:
    return;
  }
  const std::ptrdiff_t top = log_.Top();
  switch (log_.Key(logKey, KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL))) {
  case LogKeyOutcome::Copy:
    Copy();
    break;
  case LogKeyOutcome::Handled:
    CaretMoved(top);
    break;
  case LogKeyOutcome::Ignored:
    break;
  }
}

void LogView::ShowContextMenu(LPARAM screenPoint) {
  POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  // From the keyboard: at the text's top left.
  if (screenPoint == -1) {
    const RECT area = TextArea();
    at = {area.left, area.top};
    ClientToScreen(window_, &at);
  }
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | (log_.Log().selection.HasSelection() ? 0 : MF_GRAYED), kCopyCommand,
              L"&Copy\tCtrl+C");
  AppendMenuW(menu, MF_STRING, kSelectAllCommand, L"Select &All\tCtrl+A");
  AppendMenuW(menu, MF_STRING, kFindCommand, L"&Find...\tCtrl+F");
  const UINT chosen =
      UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen == kCopyCommand) Copy();
  if (chosen == kSelectAllCommand) SelectAll();
  if (chosen == kFindCommand) Tell(kFindChosen);
}

void LogView::Scroll(WPARAM request) {
  switch (LOWORD(request)) {
  case SB_LINEUP:
    Scrolled(log_.Scroll(LogScroll::LineUp));
    break;
  case SB_LINEDOWN:
    Scrolled(log_.Scroll(LogScroll::LineDown));
    break;
  case SB_PAGEUP:
    Scrolled(log_.Scroll(LogScroll::PageUp));
    break;
  case SB_PAGEDOWN:
    Scrolled(log_.Scroll(LogScroll::PageDown));
    break;
  case SB_TOP:
    Scrolled(log_.Scroll(LogScroll::Top));
    break;
  case SB_BOTTOM:
    Scrolled(log_.Scroll(LogScroll::Bottom));
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    // The message's own position has only 16 bits.
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_TRACKPOS;
    GetScrollInfo(window_, SB_VERT, &bar);
    Scrolled(log_.ScrollTo(bar.nTrackPos));
    break;
  }
  default:
    break;
  }
}

void LogView::Scrolled(bool moved) {
  if (!moved) return;
  UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::Resized() {
  const RECT area = TextArea();
  log_.SetViewSize(area.right - area.left, area.bottom - area.top);
  UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

// The bar's position is the first line in view; a page is the rows in view.
void LogView::UpdateScrollBar() {
  scrollBarStale_ = false;
  const int rows = log_.RowsInView();
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  bar.nPage = UINT(rows);
  bar.nMax = int(std::min<long long>(INT_MAX, (long long)ToBar(log_.LastTop()) + rows - 1));
  bar.nPos = ToBar(log_.Top());
  SetScrollInfo(window_, SB_VERT, &bar, TRUE);
}

// topBefore is the first line in view before the caret moved.
void LogView::CaretMoved(std::ptrdiff_t topBefore) {
  if (log_.Top() != topBefore) UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::SelectAll() {
  log_.SelectAll();
  InvalidateRect(window_, nullptr, TRUE);
}

// Written straight into the clipboard's memory, measured first: a copy of a
// large log made whole beforehand would take several times its size. A copy
// that fails says so and leaves the clipboard as it was.
void LogView::Copy() {
  const LogSelection& selection = log_.Log().selection;
  if (!selection.HasSelection()) return;
  size_t units = 1; // the ending zero
  selection.ForEachSelectedLine([&units](std::u16string_view text, bool lineBreak) {
    units += text.size() + (lineBreak ? 2 : 0);
  });
  GlobalMemory memory(units * sizeof(wchar_t));
  if (!memory) {
    Report(SystemMessage(GetLastError()));
    return;
  }
  {
    const GlobalLockScope locked(memory.Get());
    if (!locked.Get()) {
      Report(SystemMessage(GetLastError()));
      return;
    }
    auto* out = static_cast<wchar_t*>(locked.Get());
    selection.ForEachSelectedLine([&out](std::u16string_view text, bool lineBreak) {
      out = std::copy(text.begin(), text.end(), out);
      if (lineBreak) {
        *out++ = L'\r';
        *out++ = L'\n';
      }
    });
    *out = L'\0';
  }
  if (!OpenClipboard(window_)) {
    Report(SystemMessage(GetLastError()));
    return;
  }
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_UNICODETEXT, memory.Get()) != nullptr;
  const DWORD error = GetLastError();
  CloseClipboard();
  if (taken) {
    memory.Release();
  } else {
    Report(SystemMessage(error));
  }
}

void LogView::Find(const LogFind& find) {
  KillTimer(window_, kFindSliceTimer);
  FindSliceEnded(log_.Find(find));
}

void LogView::CancelFind() {
  KillTimer(window_, kFindSliceTimer);
  log_.CancelFind();
}

// The next slice waits for a timer, which the system serves after input and
// paints: the window stays live during a long find.
void LogView::FindSliceEnded(LogFindOutcome outcome) {
  switch (outcome) {
  case LogFindOutcome::Searching:
    SetTimer(window_, kFindSliceTimer, USER_TIMER_MINIMUM, nullptr);
    return;
  case LogFindOutcome::Found:
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, TRUE);
    return;
  case LogFindOutcome::NotFound:
    Tell(kFindNotFound);
    return;
  case LogFindOutcome::Cancelled:
    return;
  }
}

void LogView::Tell(LogViewNotice notice) {
  SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), notice),
               LPARAM(window_));
}

// As WM_GETTEXT and WM_GETTEXTLENGTH answer: the length without the ending
// zero, and the text cut to fit capacity with it.
LRESULT LogView::TextInView(WPARAM capacity, wchar_t* buffer) const {
  const std::wstring text =
      WithCrLf(LogTextInView(log_.Log().lines, log_.Log().layout, log_.Top()).Text());
  if (!buffer) return LRESULT(text.size());
  if (capacity == 0) return 0;
  const size_t copied = std::min(text.size(), size_t(capacity) - 1);
  std::memcpy(buffer, text.data(), copied * sizeof(wchar_t));
  buffer[copied] = L'\0';
  return LRESULT(copied);
}

} // namespace vorlo
