/*
 * Joins the lines in view into one string and converts between log positions and offsets in it.
 * The constructor copies the text and records where each row starts; both conversions rest on
 * those starts, so an object describes the log only as it was when built.
 */
#include "core/log/LogTextInView.h"

#include "core/log/Utf16Characters.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace vorlo {

LogTextInView::LogTextInView(const LogStore& lines, const LogLayout& layout, std::ptrdiff_t top)
    : top_(top) {
  const std::ptrdiff_t last = std::min(top + layout.RowsInView() - 1, lines.LineCount());
  for (std::ptrdiff_t line = top; line <= last; ++line) {
    if (line > top) text_ += u'\n';
    rowStarts_.push_back(int(text_.size()));
    text_ += layout.Text(line);
  }
}

int LogTextInView::OffsetOf(LogPosition at) const {
  const std::ptrdiff_t row = at.line - top_;
  if (row < 0) return 0;
  if (row >= std::ptrdiff_t(rowStarts_.size())) return int(text_.size());
  const int start = rowStarts_[size_t(row)];
  // A row ends one unit before the next row's start, leaving out the '\n' between them.
  const int end =
      size_t(row) + 1 < rowStarts_.size() ? rowStarts_[size_t(row) + 1] - 1 : int(text_.size());
  return start + int(std::min<std::ptrdiff_t>(at.column, end - start));
}

LogPosition LogTextInView::PositionOf(int offset) const {
  offset = std::clamp(offset, 0, int(text_.size()));
  // The last row starting at or before offset. With rows "ab" and "cd" starting at 0 and 3, offset
  // 2 is column 2 of the first and offset 3 is column 0 of the second.
  const auto row = std::prev(std::upper_bound(rowStarts_.begin(), rowStarts_.end(), offset));
  if (InsidePair(text_, offset)) --offset;
  return {top_ + std::distance(rowStarts_.begin(), row), offset - *row};
}

} // namespace vorlo
