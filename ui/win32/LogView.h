// A read-only log that may grow to millions of lines, as a Win32 control over
// the log's core: only the lines in view are decoded and drawn, the scroll bar
// counts lines, and WM_GETTEXT answers with the lines in view.
#pragma once

#include "core/log/LogModel.h"
#include "core/log/TextMeasure.h"

#include <cstddef>
#include <string_view>
#include <windows.h>

namespace vorlo {

class LogView final : private TextMeasure {
public:
  // font must outlive the view, or its replacement by SetFont. The parent
  // places the view.
  LogView(HWND parent, int id, HFONT font, int margin);
  ~LogView();
  LogView(const LogView&) = delete;
  LogView& operator=(const LogView&) = delete;

  HWND Handle() const { return window_; }

  // utf8 is whole lines, each ending with '\n'. The view then shows the last
  // line; a selection stays where it was.
  void AppendLines(std::string_view utf8);
  void Clear();
  // For another DPI: the text's font and its distance from the frame.
  void SetFont(HFONT font, int margin);

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Receive(UINT message, WPARAM w, LPARAM l);

  int Advance(std::u16string_view text) const override;
  int LineHeight() const override { return lineHeight_; }

  RECT TextArea() const;
  void Paint();
  void Draw(HDC dc, const RECT& paint);
  void KeyDown(WPARAM key);
  void MouseAt(LPARAM point, bool extend);
  void ShowContextMenu(LPARAM screenPoint);
  void Scroll(WPARAM request);
  void ScrollTo(std::ptrdiff_t top);
  void Resized();
  void UpdateScrollBar();
  void CaretMoved();
  void SelectAll();
  void Copy() const;
  LRESULT TextInView(WPARAM capacity, wchar_t* buffer) const;

  HWND window_ = nullptr;
  HFONT font_;
  int margin_;
  // Measures in the log's font without a window's device context.
  HDC measure_;
  int lineHeight_ = 1;
  LogModel log_{*this};
  std::ptrdiff_t top_ = 0;      // the first line in view
  int wheelRest_ = 0;           // wheel turns too small for a line yet
  bool scrollBarStale_ = false; // lines came since the bar was set
};

} // namespace vorlo
