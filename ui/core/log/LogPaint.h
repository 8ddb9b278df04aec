// What a face paints of the log: the rows it was asked for, each with its
// text and selected span, and the caret's bar. Places are in pixels from the
// text area's top left.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlo {

// From left up to right; right may lie past the text area's right edge.
struct LogSpan {
  int left = 0;
  int right = 0;
  bool operator==(const LogSpan&) const = default;
};

struct LogRow {
  std::ptrdiff_t line = 0;
  int y = 0;
  // Drawn from the text area's left edge.
  std::u16string text;
  std::optional<LogSpan> selected;
  bool operator==(const LogRow&) const = default;
};

struct LogBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const LogBox&) const = default;
};

struct LogPaint {
  std::vector<LogRow> rows;
  // Where the caret is on one of the rows; the face shows it while it has the
  // focus.
  std::optional<LogBox> caret;
};

} // namespace vorlo
