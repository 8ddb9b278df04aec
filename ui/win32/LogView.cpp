#include "LogView.h"

#include "WideText.h"
#include "WindowObject.h"
#include "core/log/LogTextInView.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <windowsx.h>

namespace vorlo {

namespace {

constexpr wchar_t kClassName[] = L"VorloFixLogView";
constexpr UINT kCopyCommand = 1;
constexpr UINT kSelectAllCommand = 2;

// The scroll bar counts in ints: a log of more lines than that scrolls no
// further than its first INT_MAX lines.
int ToBar(std::ptrdiff_t line) {
  return int(std::clamp<std::ptrdiff_t>(line, 0, INT_MAX));
}

bool KeyDown(int key) {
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

LogView::LogView(HWND parent, int id, HFONT font, int margin)
    : font_(font), margin_(margin), measure_(CreateCompatibleDC(nullptr)) {
  static const ATOM registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_DBLCLKS;
    type.lpfnWndProc = &LogView::Procedure;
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
  if (!window_) {
    DeleteDC(measure_);
    throw std::runtime_error("The log view cannot be created");
  }
  SetFont(font, margin);
}

LogView::~LogView() {
  if (window_) DestroyWindow(window_);
  DeleteDC(measure_);
}

void LogView::AppendLines(std::string_view utf8) {
  log_.lines.Append(utf8);
  log_.selection.LinesAppended();
  top_ = log_.layout.LastTop();
  // Drawing the bar costs milliseconds under some systems: a run's pieces of
  // log come faster than the view paints, and the bar is brought up to date
  // once for all of them when it does.
  scrollBarStale_ = true;
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::SetFont(HFONT font, int margin) {
  font_ = font;
  margin_ = margin;
  SelectObject(measure_, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(measure_, &metrics);
  lineHeight_ = std::max(1, int(metrics.tmHeight + metrics.tmExternalLeading));
  Resized();
}

void LogView::Clear() {
  log_.lines.Clear();
  log_.selection.LogCleared();
  top_ = 0;
  UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

LRESULT CALLBACK LogView::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  LogView* view = WindowObject(window, message, l, &LogView::window_);
  if (!view) return DefWindowProcW(window, message, w, l);
  return view->Receive(message, w, l);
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
  case WM_LBUTTONDBLCLK:
    SetFocus(window_);
    SetCapture(window_);
    MouseAt(l, (w & MK_SHIFT) != 0);
    return 0;
  case WM_MOUSEMOVE:
    if (GetCapture() == window_ && (w & MK_LBUTTON)) MouseAt(l, true);
    return 0;
  case WM_LBUTTONUP:
    if (GetCapture() == window_) ReleaseCapture();
    return 0;
  case WM_MOUSEWHEEL: {
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    wheelRest_ += GET_WHEEL_DELTA_WPARAM(w) * int(std::min<UINT>(perNotch, 100));
    const int lines = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= lines * WHEEL_DELTA;
    ScrollTo(top_ - lines);
    return 0;
  }
  case WM_VSCROLL:
    Scroll(w);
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
    return DefWindowProcW(window_, message, w, l);
  }
}

// The text on its own: measuring it within a longer text would lay out all of
// that for every prefix.
int LogView::Advance(std::u16string_view text) const {
  SIZE size{};
  GetTextExtentPoint32W(measure_, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()),
                        &size);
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
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  HDC buffer = CreateCompatibleDC(dc);
  HBITMAP picture =
      CreateCompatibleBitmap(dc, std::max(1, int(client.right)), std::max(1, int(client.bottom)));
  if (buffer && picture) {
    const HGDIOBJ oldPicture = SelectObject(buffer, picture);
    Draw(buffer, paint.rcPaint);
    BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
           paint.rcPaint.bottom - paint.rcPaint.top, buffer, paint.rcPaint.left, paint.rcPaint.top,
           SRCCOPY);
    SelectObject(buffer, oldPicture);
  } else {
    Draw(dc, paint.rcPaint);
  }
  if (picture) DeleteObject(picture);
  if (buffer) DeleteDC(buffer);
  EndPaint(window_, &paint);
}

void LogView::Draw(HDC dc, const RECT& paint) {
  FillRect(dc, &paint, GetSysColorBrush(COLOR_WINDOW));
  const RECT area = TextArea();
  RECT dirty{};
  if (IntersectRect(&dirty, &paint, &area)) {
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    // The lines on the rows that need painting.
    const std::ptrdiff_t first = top_ + (dirty.top - area.top) / lineHeight_;
    const std::ptrdiff_t last =
        std::min(top_ + (dirty.bottom - 1 - area.top) / lineHeight_, log_.lines.LineCount() - 1);
    const LogLayout& layout = log_.layout;
    const LogSelection& selection = log_.selection;
    const auto [from, to] = selection.Range();
    for (std::ptrdiff_t line = first; line <= last; ++line) {
      const std::u16string shown = layout.Shown(line);
      const auto* text = reinterpret_cast<const wchar_t*>(shown.data());
      const int y = area.top + int(line - top_) * lineHeight_;
      const RECT row{area.left, y, area.right, y + lineHeight_};
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      ExtTextOutW(dc, area.left, y, ETO_CLIPPED, &row, text, UINT(shown.size()), nullptr);
      if (!selection.HasSelection() || line < from.line || line > to.line) continue;
      const int left = layout.Advance(shown, line == from.line ? from.column : 0);
      // A selected line break shows as a space's width past the line's end.
      const int right = line == to.line
                            ? layout.Advance(shown, to.column)
                            : layout.Advance(shown, std::ptrdiff_t(shown.size())) + Advance(u" ");
      RECT selected{area.left + left, y, std::min(area.left + right, area.right), y + lineHeight_};
      FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      ExtTextOutW(dc, area.left, y, ETO_CLIPPED, &selected, text, UINT(shown.size()), nullptr);
    }
    const LogPosition caret = selection.Caret();
    if (GetFocus() == window_ && caret.line >= top_ && caret.line - top_ < layout.RowsInView()) {
      const int x = area.left + layout.X(caret);
      const int y = area.top + int(caret.line - top_) * lineHeight_;
      RECT bar{x, y, x + 1, std::min(y + lineHeight_, int(area.bottom))};
      FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, oldFont);
  }
}

void LogView::KeyDown(WPARAM key) {
  const bool control = vorlo::KeyDown(VK_CONTROL);
  const bool extend = vorlo::KeyDown(VK_SHIFT);
  if (control && key == 'C') {
    Copy();
    return;
  }
  if (control && key == 'A') {
    SelectAll();
    return;
  }
  CaretMove move;
  switch (key) {
  case VK_LEFT:
    move = CaretMove::PreviousChar;
    break;
  case VK_RIGHT:
    move = CaretMove::NextChar;
    break;
  case VK_UP:
    move = CaretMove::PreviousLine;
    break;
  case VK_DOWN:
    move = CaretMove::NextLine;
    break;
  case VK_PRIOR:
    move = CaretMove::PreviousPage;
    break;
  case VK_NEXT:
    move = CaretMove::NextPage;
    break;
  case VK_HOME:
    move = control ? CaretMove::StartOfLog : CaretMove::StartOfLine;
    break;
  case VK_END:
    move = control ? CaretMove::EndOfLog : CaretMove::EndOfLine;
    break;
  default:
    return;
  }
  // Paging moves the view with the caret, as in a text box.
  if (move == CaretMove::NextPage) ScrollTo(top_ + log_.layout.RowsInView());
  if (move == CaretMove::PreviousPage) ScrollTo(top_ - log_.layout.RowsInView());
  log_.selection.Move(move, extend);
  CaretMoved();
}

void LogView::MouseAt(LPARAM point, bool extend) {
  const RECT area = TextArea();
  log_.selection.MoveTo(
      log_.layout.PositionAt(top_, GET_X_LPARAM(point) - area.left, GET_Y_LPARAM(point) - area.top),
      extend);
  CaretMoved();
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
  AppendMenuW(menu, MF_STRING | (log_.selection.HasSelection() ? 0 : MF_GRAYED), kCopyCommand,
              L"&Copy\tCtrl+C");
  AppendMenuW(menu, MF_STRING, kSelectAllCommand, L"Select &All\tCtrl+A");
  const UINT chosen =
      UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen == kCopyCommand) Copy();
  if (chosen == kSelectAllCommand) SelectAll();
}

void LogView::Scroll(WPARAM request) {
  const int rows = log_.layout.RowsInView();
  switch (LOWORD(request)) {
  case SB_LINEUP:
    ScrollTo(top_ - 1);
    break;
  case SB_LINEDOWN:
    ScrollTo(top_ + 1);
    break;
  case SB_PAGEUP:
    ScrollTo(top_ - rows);
    break;
  case SB_PAGEDOWN:
    ScrollTo(top_ + rows);
    break;
  case SB_TOP:
    ScrollTo(0);
    break;
  case SB_BOTTOM:
    ScrollTo(log_.layout.LastTop());
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    // The message's own position has only 16 bits.
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_TRACKPOS;
    GetScrollInfo(window_, SB_VERT, &bar);
    ScrollTo(bar.nTrackPos);
    break;
  }
  default:
    break;
  }
}

void LogView::ScrollTo(std::ptrdiff_t top) {
  top = std::clamp<std::ptrdiff_t>(top, 0, log_.layout.LastTop());
  if (top == top_) return;
  top_ = top;
  UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::Resized() {
  const bool atEnd = top_ == log_.layout.LastTop();
  const RECT area = TextArea();
  log_.layout.SetViewSize(area.right - area.left, area.bottom - area.top);
  top_ = atEnd ? log_.layout.LastTop() : std::min(top_, log_.layout.LastTop());
  UpdateScrollBar();
  InvalidateRect(window_, nullptr, TRUE);
}

// The bar's position is the first line in view; a page is the rows in view.
void LogView::UpdateScrollBar() {
  scrollBarStale_ = false;
  const int rows = log_.layout.RowsInView();
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  bar.nPage = UINT(rows);
  bar.nMax = int(std::min<long long>(INT_MAX, (long long)ToBar(log_.layout.LastTop()) + rows - 1));
  bar.nPos = ToBar(top_);
  SetScrollInfo(window_, SB_VERT, &bar, TRUE);
}

void LogView::CaretMoved() {
  const std::ptrdiff_t top = log_.layout.TopShowing(top_, log_.selection.Caret().line);
  if (top != top_) {
    top_ = top;
    UpdateScrollBar();
  }
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::SelectAll() {
  log_.selection.SelectAll();
  InvalidateRect(window_, nullptr, TRUE);
}

void LogView::Copy() const {
  if (!log_.selection.HasSelection()) return;
  const std::wstring text = WithCrLf(FromUtf8(log_.selection.SelectedText()));
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (OpenClipboard(window_)) {
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory)) memory = nullptr;
    CloseClipboard();
  }
  if (memory) GlobalFree(memory);
}

// As WM_GETTEXT and WM_GETTEXTLENGTH answer: the length without the ending
// zero, and the text cut to fit capacity with it.
LRESULT LogView::TextInView(WPARAM capacity, wchar_t* buffer) const {
  const std::wstring text = WithCrLf(LogTextInView(log_.lines, log_.layout, top_).Text());
  if (!buffer) return LRESULT(text.size());
  if (capacity == 0) return 0;
  const size_t copied = std::min(text.size(), size_t(capacity) - 1);
  std::memcpy(buffer, text.data(), copied * sizeof(wchar_t));
  buffer[copied] = L'\0';
  return LRESULT(copied);
}

} // namespace vorlo
