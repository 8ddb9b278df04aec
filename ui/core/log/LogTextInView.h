// The rows in view as one text, for assistive technology: their lines joined
// by line breaks, offsets counting UTF-16 units from the first row's start.
#pragma once

#include "core/log/LogLayout.h"
#include "core/log/LogPosition.h"
#include "core/log/LogStore.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorlo {

class LogTextInView {
public:
  // top is the first line in view, at most lines.LineCount(); the last row
  // may be the place after the last line.
  LogTextInView(const LogStore& lines, const LogLayout& layout, std::ptrdiff_t top);

  const std::u16string& Text() const { return text_; }
  // A place before the rows in view is at 0, one after them at the text's end.
  int OffsetOf(LogPosition at) const;
  // offset is clamped to the text; one inside a surrogate pair falls before it.
  LogPosition PositionOf(int offset) const;

private:
  std::ptrdiff_t top_;
  std::u16string text_;
  // Where each row's line starts in text_.
  std::vector<int> rowStarts_;
};

} // namespace vorlo
