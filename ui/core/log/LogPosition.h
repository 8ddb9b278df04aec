// A place between two characters of the log.
#pragma once

#include <cstddef>

namespace vorlo {

// Its column counts UTF-16 units. Line LogStore::LineCount() is the empty
// place after the last line break, where a text box's caret rests after the
// last line.
struct LogPosition {
  std::ptrdiff_t line = 0;
  std::ptrdiff_t column = 0;

  bool operator==(const LogPosition&) const = default;
  // In the log's order.
  bool operator<(const LogPosition& other) const {
    return line != other.line ? line < other.line : column < other.column;
  }
};

} // namespace vorlo
