// Where the log's text lies in a view of whole rows: which lines are in view,
// how much of a line is measured and drawn, and the place a point falls on.
#pragma once

#include "core/log/LogPosition.h"
#include "core/log/LogStore.h"
#include "core/log/TextMeasure.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlo {

class LogLayout {
public:
  // Both must outlive the layout.
  LogLayout(const LogStore& lines, const TextMeasure& measure);

  // The area the text is drawn in, in pixels.
  void SetViewSize(int width, int height);

  // Whole rows only, at least one, so that a line kept in view is seen whole.
  int RowsInView() const;
  // The first line in view when scrolled to the end: the place after the last
  // line is then on the last whole row.
  std::ptrdiff_t LastTop() const;
  // The first line in view after the least scrolling from top that shows line.
  std::ptrdiff_t TopShowing(std::ptrdiff_t top, std::ptrdiff_t line) const;

  // The line in UTF-16, as its columns count; empty for the place after the
  // last line.
  std::u16string Text(std::ptrdiff_t line) const;
  // The start of the line that is measured and drawn: a long line only as far
  // as the view is wide.
  std::u16string Shown(std::ptrdiff_t line) const;
  // The width of text's first columns UTF-16 units, all of it when it is
  // shorter.
  int Advance(std::u16string_view text, std::ptrdiff_t columns) const;
  // From the text area's left edge.
  int X(LogPosition at) const;

  // The place nearest to x on line, which is clamped to the log.
  LogPosition OnLine(std::ptrdiff_t line, int x) const;
  // The place at x, y from the text area's top left, top the first line in
  // view. A point above the view falls on the line before it, so that a drag
  // past the edge scrolls on.
  LogPosition PositionAt(std::ptrdiff_t top, int x, int y) const;

private:
  std::ptrdiff_t ColumnAt(std::u16string_view shown, int x) const;

  const LogStore& lines_;
  const TextMeasure& measure_;
  int width_ = 0;
  int height_ = 0;
};

} // namespace vorlo
