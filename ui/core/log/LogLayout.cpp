#include "core/log/LogLayout.h"

#include "base/Utf8.h"
#include "core/log/Utf16Characters.h"

#include <algorithm>

namespace vorlo {

LogLayout::LogLayout(const LogStore& lines, const TextMeasure& measure)
    : lines_(lines), measure_(measure) {}

void LogLayout::SetViewSize(int width, int height) {
  width_ = width;
  height_ = height;
}

int LogLayout::RowsInView() const {
  return std::max(1, height_ / measure_.LineHeight());
}

std::ptrdiff_t LogLayout::LastTop() const {
  return std::max<std::ptrdiff_t>(0, lines_.LineCount() + 1 - RowsInView());
}

std::ptrdiff_t LogLayout::TopShowing(std::ptrdiff_t top, std::ptrdiff_t line) const {
  const int rows = RowsInView();
  if (line < top) return line;
  if (line >= top + rows) return line - rows + 1;
  return top;
}

std::u16string LogLayout::Text(std::ptrdiff_t line) const {
  return line < lines_.LineCount() ? FromUtf8(lines_.Line(line)) : std::u16string();
}

// The shortest prefix, by doubling, that reaches past the right edge; a prefix
// that would end inside a surrogate pair takes all of it.
std::u16string LogLayout::Shown(std::ptrdiff_t line) const {
  std::u16string text = Text(line);
  const auto size = std::ptrdiff_t(text.size());
  const auto whole = [&text](std::ptrdiff_t length) {
    return InsidePair(text, length) ? length + 1 : length;
  };
  std::ptrdiff_t length = 256;
  while (length < size && Advance(text, whole(length)) <= width_) length *= 2;
  if (whole(length) < size) text.resize(size_t(whole(length)));
  return text;
}

// The prefix on its own: measuring it within the whole text would shape all of
// a long line for every position.
int LogLayout::Advance(std::u16string_view text, std::ptrdiff_t columns) const {
  return measure_.Advance(text.substr(0, size_t(columns)));
}

int LogLayout::X(LogPosition at) const {
  return Advance(Shown(at.line), at.column);
}

LogPosition LogLayout::OnLine(std::ptrdiff_t line, int x) const {
  line = std::clamp<std::ptrdiff_t>(line, 0, lines_.LineCount());
  return {line, ColumnAt(Shown(line), x)};
}

LogPosition LogLayout::PositionAt(std::ptrdiff_t top, int x, int y) const {
  return OnLine(top + (y < 0 ? -1 : y / measure_.LineHeight()), x);
}

// The first column at or right of x, or the one before it where nearer; a
// prefix is never narrower than a shorter one. Half a surrogate pair is never
// measured: its width is that of a stand-in glyph.
std::ptrdiff_t LogLayout::ColumnAt(std::u16string_view shown, int x) const {
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = std::ptrdiff_t(shown.size());
  while (low < high) {
    std::ptrdiff_t middle = low + (high - low) / 2;
    if (InsidePair(shown, middle)) --middle;
    if (Advance(shown, middle) < x) {
      low = NextColumn(shown, middle);
    } else {
      high = middle;
    }
  }
  if (low > 0) {
    const std::ptrdiff_t before = PreviousColumn(shown, low);
    if (x - Advance(shown, before) < Advance(shown, low) - x) return before;
  }
  return low;
}

} // namespace vorlo
