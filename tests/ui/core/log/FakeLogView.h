// The log's core objects over a face whose characters are all 8 px wide and
// whose rows are 10 px high, for tests without a toolkit.
#pragma once

#include "core/log/LogModel.h"
#include "core/log/LogPosition.h"
#include "core/log/TextMeasure.h"
#include "core/log/Utf16Characters.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vorlo {

inline void PrintTo(const LogPosition& at, std::ostream* out) {
  *out << "(line " << at.line << ", column " << at.column << ")";
}

namespace test {

// "line 0", "line 1", ... without their line ends.
inline std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

class FixedWidthMeasure final : public TextMeasure {
public:
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 10;

  // A real face draws half a surrogate pair as a stand-in glyph of its own
  // width: measuring one is always a mistake.
  int Advance(std::u16string_view text) const override {
    if (!text.empty() && IsHighSurrogate(text.back()))
      ADD_FAILURE() << "half a surrogate pair measured";
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i)
      characters += InsidePair(text, std::ptrdiff_t(i)) ? 0 : 1;
    return characters * kWidth;
  }
  int LineHeight() const override { return kHeight; }
};

// Each line followed by '\n'.
inline std::string Utf8Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// A view 100 characters wide showing text, its caret after the last line.
struct FakeLogView {
  explicit FakeLogView(const std::vector<std::string>& text = {}, int rows = 10) {
    layout.SetViewSize(100 * FixedWidthMeasure::kWidth, rows * FixedWidthMeasure::kHeight);
    lines.Append(Utf8Lines(text));
    selection.LinesAppended();
  }

  FixedWidthMeasure measure;
  LogModel model{measure};
  LogStore& lines = model.lines;
  LogLayout& layout = model.layout;
  LogSelection& selection = model.selection;
};

} // namespace test
} // namespace vorlo
