// What the log does with a user's keys, clicks, drags, wheel and scroll bar,
// and with its view's size: it keeps the lines, the caret and selection and
// the first line in view, and says what to paint. Each face turns its
// toolkit's events into these calls and draws what Paint gives.
#pragma once

#include "core/log/LogFind.h"
#include "core/log/LogKey.h"
#include "core/log/LogModel.h"
#include "core/log/LogPaint.h"
#include "core/log/LogPosition.h"
#include "core/log/LogScroll.h"
#include "core/log/LogSearch.h"
#include "core/log/TextMeasure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlo {

class LogController {
public:
  // measure must outlive the controller.
  explicit LogController(const TextMeasure& measure);

  // The lines, the caret and the selection.
  const LogModel& Log() const { return log_; }
  // The first line in view.
  std::ptrdiff_t Top() const { return top_; }
  // For a scroll bar: its end and its page.
  std::ptrdiff_t LastTop() const { return log_.layout.LastTop(); }
  int RowsInView() const { return log_.layout.RowsInView(); }

  // utf8 is whole lines, each ending with '\n'; a last one without it is
  // taken as if it had it. The view then shows the last line; a selection
  // stays where it was.
  void AppendLines(std::string_view utf8);
  void Clear();

  // The text area's size in pixels. A view at the end stays there.
  void SetViewSize(int width, int height);
  // The measure's font changed under the same text area.
  void FontChanged();

  LogKeyOutcome Key(LogKey key, bool shift, bool control);
  // x and y from the text area's top left: a press places the caret, or
  // extends the selection to it; a drag with the button down extends it.
  void Press(int x, int y, bool extend);
  void Drag(int x, int y);
  // Selects from anchor to caret, as a drag between them does.
  void Select(LogPosition anchor, LogPosition caret);
  void SelectAll();

  // Looks for find's text, down from the selection's end or up from its
  // start, round the log's ends once. The first slice runs now; while the
  // outcome is Searching, each FindMore runs the next, so that a long find
  // never holds the face's thread. A new find replaces one going on.
  LogFindOutcome Find(const LogFind& find);
  LogFindOutcome FindMore();
  void CancelFind();
  // The selection's text when it lies within one line, for a find to start
  // with; nothing when it is empty or takes a line break.
  std::optional<std::u16string> SelectionToFind() const;

  // Each says whether the first line in view changed; top is clamped to the
  // log.
  bool ScrollTo(std::ptrdiff_t top);
  bool Scroll(LogScroll request);
  // delta in the wheel's units, 120 a notch.
  bool Wheel(int delta, int linesPerNotch);

  // The rows from y fromY down to before toY, as far as the log goes.
  LogPaint Paint(int fromY, int toY) const;
  // How wide a selected line break is drawn: a space past the line's end.
  int LineBreakWidth() const;

private:
  // Brings the caret's line into view.
  void CaretMoved();
  LogFindOutcome FindSlice();

  const TextMeasure& measure_;
  LogModel log_;
  std::ptrdiff_t top_ = 0;
  int wheelRest_ = 0; // wheel turns too small for a line yet
  std::optional<LogSearch> search_;
};

} // namespace vorlo
