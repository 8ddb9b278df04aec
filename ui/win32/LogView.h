// A read-only log that may grow to millions of lines, as a Win32 control over
// the log's controller: only the lines in view are decoded and drawn, the
// scroll bar counts lines, and WM_GETTEXT answers with the lines in view. It
// tells its parent by WM_COMMAND, with its id and a LogViewNotice.
#pragma once

#include "GdiObject.h"
#include "WindowObject.h"
#include "core/log/LogController.h"
#include "core/log/TextMeasure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace vorlo {

enum LogViewNotice : WORD {
  kFindChosen = 1,   // "Find..." was chosen in the menu
  kFindNotFound = 2, // a find met no match in the whole log
};

class LogView final : private TextMeasure {
public:
  // font must outlive the view, or its replacement by SetFont. The parent
  // places the view. errorTitle captions the message boxes the view shows
  // over its top-level window.
  LogView(HWND parent, int id, HFONT font, int margin, std::u16string errorTitle);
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

  // Finds as the log's controller does, a slice at a time between the
  // window's other messages; a match is selected and shown. A new find
  // replaces one going on.
  void Find(const LogFind& find);
  void CancelFind();
  std::optional<std::u16string> SelectionToFind() const { return log_.SelectionToFind(); }

private:
  template <class T, HWND T::*handle>
  friend LRESULT CALLBACK GuardedProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Receive(UINT message, WPARAM w, LPARAM l);
  void ReportEscaped(const std::u16string& message);
  void Report(const std::u16string& text);

  int Advance(std::u16string_view text) const override;
  int LineHeight() const override { return lineHeight_; }

  RECT TextArea() const;
  void Paint();
  void Draw(HDC dc, const RECT& paint);
  void KeyDown(WPARAM key);
  void ShowContextMenu(LPARAM screenPoint);
  void Scroll(WPARAM request);
  // After a scroll: where the view moved, the bar and the picture follow.
  void Scrolled(bool moved);
  void Resized();
  void UpdateScrollBar();
  void CaretMoved(std::ptrdiff_t topBefore);
  void SelectAll();
  void Copy();
  void FindSliceEnded(LogFindOutcome outcome);
  void Tell(LogViewNotice notice);
  LRESULT TextInView(WPARAM capacity, wchar_t* buffer) const;

  HWND window_ = nullptr;
  std::u16string errorTitle_;
  HFONT font_;
  int margin_;
  // Measures in the log's font without a window's device context.
  MemoryDc measure_{nullptr};
  // The font selected into measure_, taken out again before it goes.
  std::optional<SelectedObject> measureFont_;
  int lineHeight_ = 1;
  LogController log_{*this};
  bool scrollBarStale_ = false; // lines came since the bar was set
};

} // namespace vorlo
