// What the log does with keys, clicks, drags, the wheel, the scroll bar and
// its view's size, and what it says to paint, against a face of fixed-width
// text: 8 px a character, 10 px a row, 10 rows in view.
#include "core/log/LogController.h"

#include "FakeLogView.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlo {

inline void PrintTo(const LogSpan& span, std::ostream* out) {
  *out << "[" << span.left << ", " << span.right << ")";
}

namespace test {
namespace {

constexpr int kW = FixedWidthMeasure::kWidth;
constexpr int kH = FixedWidthMeasure::kHeight;

// Two-, three- and four-byte UTF-8, the last one a surrogate pair in UTF-16
// (columns 8 and 9 of line 2).
const std::vector<std::string> kText = {
    "first line",
    "",
    "gr\u00FC\u00DFe \u20AC \U0001D11E end",
    "last",
};

// Each line followed by '\n', from line first on.
std::string LinesFrom(const std::vector<std::string>& lines, size_t first, size_t count) {
  std::string text;
  for (size_t i = first; i < first + count; ++i) text += lines[i] + '\n';
  return text;
}

// A controller over a view of rows whole rows, 100 characters wide, text
// appended once it is laid out, as a window shows its log.
struct FakeLog {
  explicit FakeLog(const std::vector<std::string>& text = {}, int rows = 10) {
    controller.SetViewSize(100 * kW, rows * kH);
    controller.AppendLines(Utf8Lines(text));
  }

  // Where column of line starts, halfway down its row.
  int X(std::ptrdiff_t line, std::ptrdiff_t column) const {
    return controller.Log().layout.X({line, column});
  }
  int Y(std::ptrdiff_t line) const { return int(line - controller.Top()) * kH + kH / 2; }
  void Click(std::ptrdiff_t line, std::ptrdiff_t column, bool shift = false) {
    controller.Press(X(line, column), Y(line), shift);
  }
  void DragTo(std::ptrdiff_t line, std::ptrdiff_t column) {
    controller.Drag(X(line, column), Y(line));
  }
  std::string Selected() const { return controller.Log().selection.SelectedText(); }

  FixedWidthMeasure measure;
  LogController controller{measure};
};

struct Press {
  LogKey key;
  bool shift = false;
  bool control = false;
};

struct Keys {
  const char* name;
  LogPosition start; // clicked before the keys
  std::vector<Press> keys;
  std::string selected;
  LogKeyOutcome last = LogKeyOutcome::Handled;
};
void PrintTo(const Keys& k, std::ostream* out) {
  *out << k.name;
}

const Keys kKeys[] = {
    {"Right", {0, 1}, {{LogKey::Right, true}, {LogKey::Right, true}}, "ir"},
    {"LeftOverALineBreak", {2, 0}, {{LogKey::Left, true}}, "\n"},
    {"RightOverASurrogatePair", {2, 8}, {{LogKey::Right, true}}, "\U0001D11E"},
    {"LeftOverASurrogatePair", {2, 10}, {{LogKey::Left, true}}, "\U0001D11E"},
    {"End", {0, 6}, {{LogKey::End, true}}, "line"},
    {"Home", {2, 5}, {{LogKey::Home, true}}, "gr\u00FC\u00DFe"},
    {"DownOntoAnEmptyLine", {0, 3}, {{LogKey::Down, true}}, "st line\n"},
    {"DownTwice", {0, 3}, {{LogKey::Down, true}, {LogKey::Down, true}}, "st line\n\ngr\u00FC"},
    {"Up", {3, 2}, {{LogKey::Up, true}}, "\u00FC\u00DFe \u20AC \U0001D11E end\nla"},
    {"EndOfTheLog", {2, 11}, {{LogKey::End, true, true}}, "end\nlast\n"},
    {"StartOfTheLog", {1, 0}, {{LogKey::Home, true, true}}, "first line\n"},
    {"AfterMoving", {0, 0}, {{LogKey::Right}, {LogKey::Right}, {LogKey::Right, true}}, "r"},
    {"DroppedByAMove", {0, 0}, {{LogKey::End, true}, {LogKey::Home}}, ""},
    // Control changes only where Home and End go.
    {"ControlRightIsRight", {0, 1}, {{LogKey::Right, true, true}}, "i"},
    {"ControlDownIsDown", {0, 3}, {{LogKey::Down, true, true}}, "st line\n"},
    {"SelectAll",
     {2, 3},
     {{LogKey::A, false, true}},
     "first line\n\ngr\u00FC\u00DFe \u20AC "
     "\U0001D11E end\nlast\n"},
    {"SelectAllWithShift",
     {2, 3},
     {{LogKey::A, true, true}},
     "first line\n\ngr\u00FC\u00DFe "
     "\u20AC \U0001D11E end\nlast\n"},
    {"CopyLeavesTheSelection",
     {0, 1},
     {{LogKey::Right, true}, {LogKey::C, false, true}},
     "i",
     LogKeyOutcome::Copy},
    {"CopyWithShift",
     {0, 1},
     {{LogKey::Right, true}, {LogKey::C, true, true}},
     "i",
     LogKeyOutcome::Copy},
    // Letters alone are typing, which a read-only log leaves to the face.
    {"TypingIsIgnored",
     {0, 1},
     {{LogKey::Right, true}, {LogKey::A}, {LogKey::C}},
     "i",
     LogKeyOutcome::Ignored},
    {"ShiftTypingIsIgnored",
     {0, 1},
     {{LogKey::Right, true}, {LogKey::A, true}},
     "i",
     LogKeyOutcome::Ignored},
};

class LogControllerKeyTest : public testing::TestWithParam<Keys> {};

TEST_P(LogControllerKeyTest, SelectsAsATextBox) {
  FakeLog log(kText);
  log.Click(GetParam().start.line, GetParam().start.column);
  std::optional<LogKeyOutcome> outcome;
  for (const Press& press : GetParam().keys)
    outcome = log.controller.Key(press.key, press.shift, press.control);
  EXPECT_EQ(outcome, GetParam().last);
  EXPECT_EQ(log.Selected(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Keys, LogControllerKeyTest, testing::ValuesIn(kKeys),
                         [](const auto& param) { return std::string(param.param.name); });

// Paging moves the caret and the view a page; the ends of the log bring the
// caret into view.
TEST(LogControllerTest, KeysKeepTheCaretInView) {
  const std::vector<std::string> lines = Numbered(1000);
  FakeLog log(lines);
  LogController& c = log.controller;
  const int page = c.RowsInView();
  ASSERT_EQ(page, 10);

  c.Key(LogKey::Home, false, true);
  EXPECT_EQ(c.Top(), 0);
  c.Key(LogKey::PageDown, false, false);
  EXPECT_EQ(c.Top(), page);
  EXPECT_EQ(c.Log().selection.Caret(), (LogPosition{page, 0}));
  c.Key(LogKey::PageDown, true, false);
  EXPECT_EQ(c.Top(), 2 * page);
  EXPECT_EQ(log.Selected(), LinesFrom(lines, size_t(page), size_t(page)));
  c.Key(LogKey::PageUp, false, false);
  EXPECT_EQ(c.Top(), page);
  c.Key(LogKey::Up, false, false);
  EXPECT_EQ(c.Top(), page - 1);
  c.Key(LogKey::Down, false, false);
  EXPECT_EQ(c.Top(), page - 1);

  c.Key(LogKey::End, false, true);
  EXPECT_EQ(c.Top(), c.LastTop());
  EXPECT_EQ(c.LastTop(), 1001 - page);
  c.Key(LogKey::Up, true, false);
  EXPECT_EQ(log.Selected(), "line 999\n");
  // Paging at an end moves the caret only as far as the log goes.
  c.Key(LogKey::PageDown, false, false);
  EXPECT_EQ(c.Top(), c.LastTop());
  EXPECT_EQ(c.Log().selection.Caret(), (LogPosition{1000, 0}));
}

// A caret scrolled out of view comes back with the first key that moves it.
TEST(LogControllerTest, AMoveBringsTheCaretBack) {
  FakeLog log(Numbered(100));
  LogController& c = log.controller;
  log.Click(95, 2);
  EXPECT_TRUE(c.ScrollTo(0));
  EXPECT_EQ(c.Top(), 0);
  c.Key(LogKey::Right, false, false);
  EXPECT_EQ(c.Top(), 86);
  c.Key(LogKey::Home, false, true);
  EXPECT_EQ(c.Top(), 0);
  EXPECT_TRUE(c.ScrollTo(50));
  c.Key(LogKey::Right, false, false);
  EXPECT_EQ(c.Top(), 0);
  // Selecting all moves no view.
  c.Key(LogKey::A, false, true);
  EXPECT_EQ(c.Top(), 0);
}

struct Drag {
  const char* name;
  LogPosition from;
  LogPosition to;
  std::string selected;
};
void PrintTo(const Drag& d, std::ostream* out) {
  *out << d.name;
}

const Drag kDrags[] = {
    {"WithinALine", {0, 2}, {0, 7}, "rst l"},
    {"Backwards", {0, 7}, {0, 2}, "rst l"},
    {"AcrossLines", {0, 6}, {2, 5}, "line\n\ngr\u00FC\u00DFe"},
    {"ToTheStartOfTheNextLine", {0, 0}, {1, 0}, "first line\n"},
    {"BeyondAscii", {2, 3}, {2, 10}, "\u00DFe \u20AC \U0001D11E"},
    {"PastTheLastLine", {3, 2}, {4, 0}, "st\n"},
};

class LogControllerMouseTest : public testing::TestWithParam<Drag> {};

// Dragged, then clicked and Shift-clicked.
TEST_P(LogControllerMouseTest, Selects) {
  FakeLog log(kText);
  const Drag& drag = GetParam();
  log.Click(drag.from.line, drag.from.column);
  log.DragTo(drag.to.line, drag.to.column);
  EXPECT_EQ(log.Selected(), drag.selected);
  log.Click(drag.from.line, drag.from.column);
  EXPECT_EQ(log.Selected(), "");
  EXPECT_EQ(log.controller.Log().selection.Caret(), drag.from);
  log.Click(drag.to.line, drag.to.column, true);
  EXPECT_EQ(log.Selected(), drag.selected);
}

INSTANTIATE_TEST_SUITE_P(Drags, LogControllerMouseTest, testing::ValuesIn(kDrags),
                         [](const auto& param) { return std::string(param.param.name); });

// A drag past the top or bottom edge scrolls a line at a time.
TEST(LogControllerTest, ADragPastTheEdgeScrolls) {
  FakeLog log(Numbered(100));
  LogController& c = log.controller;
  c.ScrollTo(50);
  log.Click(55, 0);
  c.Drag(0, -3);
  EXPECT_EQ(c.Top(), 49);
  c.Drag(0, -3);
  EXPECT_EQ(c.Top(), 48);
  EXPECT_EQ(log.Selected(), LinesFrom(Numbered(100), 48, 7));
  c.Drag(0, 10 * kH + 2);
  EXPECT_EQ(c.Top(), 49);
  EXPECT_EQ(c.Log().selection.Caret(), (LogPosition{58, 0}));
}

TEST(LogControllerTest, AppendShowsTheLastLine) {
  FakeLog log(Numbered(500));
  LogController& c = log.controller;
  EXPECT_EQ(c.Top(), c.LastTop());
  EXPECT_EQ(c.LastTop(), 491);

  // A selection stays on its text however the log grows.
  c.ScrollTo(0);
  log.Click(1, 0);
  log.DragTo(2, 2);
  c.AppendLines("next\nnewest\n");
  EXPECT_EQ(c.Top(), c.LastTop());
  EXPECT_EQ(c.Top(), 493);
  EXPECT_EQ(log.Selected(), "line 1\nli");

  // The last line is on a whole row of the view.
  EXPECT_EQ(log.Y(501), 8 * kH + kH / 2);
  log.Click(501, 0);
  c.Key(LogKey::End, true, false);
  EXPECT_EQ(log.Selected(), "newest");

  // Without a selection the caret follows the log's end.
  c.Key(LogKey::Home, false, false);
  c.AppendLines("after\n");
  c.Key(LogKey::Up, true, false);
  EXPECT_EQ(log.Selected(), "after\n");
}

TEST(LogControllerTest, ClearEmptiesLogAndSelection) {
  FakeLog log(Numbered(500));
  LogController& c = log.controller;
  c.Key(LogKey::A, false, true);
  c.Clear();
  EXPECT_EQ(c.Log().lines.LineCount(), 0);
  EXPECT_EQ(log.Selected(), "");
  EXPECT_FALSE(c.Log().selection.HasSelection());
  EXPECT_EQ(c.Top(), 0);
  EXPECT_EQ(c.LastTop(), 0);

  c.AppendLines("again\n");
  EXPECT_EQ(c.Log().lines.Text(0, 1), "again\n");
  EXPECT_EQ(log.Selected(), "");
}

struct Resize {
  const char* name;
  std::ptrdiff_t top;
  int rows;  // whole rows after
  int extra; // pixels of a row cut at the bottom
  std::ptrdiff_t after;
};
void PrintTo(const Resize& r, std::ostream* out) {
  *out << r.name;
}

// 100 lines in 10 rows: the end is at 91.
const Resize kResizes[] = {
    {"AtTheEndStaysThereShorter", 91, 5, 0, 96},   {"AtTheEndStaysThereTaller", 91, 20, 0, 81},
    {"AtTheEndWithARowCut", 91, 5, 7, 96},         {"ElsewhereKeepsItsTop", 40, 5, 0, 40},
    {"ElsewhereKeepsItsTopTaller", 40, 20, 0, 40}, {"ElsewhereStopsAtTheEnd", 85, 20, 0, 81},
    {"LowerThanARowShowsOne", 91, 0, 4, 100},
};

class LogControllerResizeTest : public testing::TestWithParam<Resize> {};

TEST_P(LogControllerResizeTest, KeepsTheView) {
  FakeLog log(Numbered(100));
  log.controller.ScrollTo(GetParam().top);
  ASSERT_EQ(log.controller.Top(), GetParam().top);
  log.controller.SetViewSize(100 * kW, GetParam().rows * kH + GetParam().extra);
  EXPECT_EQ(log.controller.Top(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Resizes, LogControllerResizeTest, testing::ValuesIn(kResizes),
                         [](const auto& param) { return std::string(param.param.name); });

// A measure whose rows can grow, as a font's do.
class GrowingMeasure final : public TextMeasure {
public:
  int Advance(std::u16string_view text) const override { return int(text.size()) * kW; }
  int LineHeight() const override { return height; }
  int height = kH;
};

// Under a new font the view keeps its top, as far as the log goes, even at
// the end.
TEST(LogControllerTest, AFontChangeKeepsTheTop) {
  GrowingMeasure measure;
  LogController c(measure);
  c.SetViewSize(100 * kW, 10 * kH);
  c.AppendLines(Utf8Lines(Numbered(100)));
  ASSERT_EQ(c.Top(), 91);
  measure.height = 2 * kH;
  c.FontChanged();
  EXPECT_EQ(c.RowsInView(), 5);
  EXPECT_EQ(c.Top(), 91);
  measure.height = kH / 2;
  c.FontChanged();
  EXPECT_EQ(c.Top(), 81);
}

struct ScrollCase {
  const char* name;
  LogScroll request;
  std::ptrdiff_t from;
  std::ptrdiff_t to;
};
void PrintTo(const ScrollCase& s, std::ostream* out) {
  *out << s.name;
}

// 100 lines in 10 rows: the end is at 91.
const ScrollCase kScrolls[] = {
    {"LineUp", LogScroll::LineUp, 50, 49},
    {"LineUpAtTheTop", LogScroll::LineUp, 0, 0},
    {"LineDown", LogScroll::LineDown, 50, 51},
    {"LineDownAtTheEnd", LogScroll::LineDown, 91, 91},
    {"PageUp", LogScroll::PageUp, 50, 40},
    {"PageUpNearTheTop", LogScroll::PageUp, 5, 0},
    {"PageDown", LogScroll::PageDown, 50, 60},
    {"PageDownNearTheEnd", LogScroll::PageDown, 85, 91},
    {"Top", LogScroll::Top, 50, 0},
    {"Bottom", LogScroll::Bottom, 50, 91},
};

class LogControllerScrollTest : public testing::TestWithParam<ScrollCase> {};

// The view moves, the caret stays where it was.
TEST_P(LogControllerScrollTest, MovesTheView) {
  FakeLog log(Numbered(100));
  log.controller.ScrollTo(GetParam().from);
  EXPECT_EQ(log.controller.Scroll(GetParam().request), GetParam().from != GetParam().to);
  EXPECT_EQ(log.controller.Top(), GetParam().to);
  EXPECT_EQ(log.controller.Log().selection.Caret(), (LogPosition{100, 0}));
}

INSTANTIATE_TEST_SUITE_P(Scrolls, LogControllerScrollTest, testing::ValuesIn(kScrolls),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LogControllerTest, ScrollToStaysWithinTheLog) {
  FakeLog log(Numbered(100));
  LogController& c = log.controller;
  EXPECT_TRUE(c.ScrollTo(-5));
  EXPECT_EQ(c.Top(), 0);
  EXPECT_FALSE(c.ScrollTo(0));
  EXPECT_TRUE(c.ScrollTo(1000));
  EXPECT_EQ(c.Top(), 91);
}

// Deltas in 120ths of a notch, three lines a notch; what is too little for a
// line is kept for the next turn.
TEST(LogControllerTest, TheWheelScrollsByLinesAndKeepsTheRest) {
  FakeLog log(Numbered(100));
  LogController& c = log.controller;
  c.ScrollTo(50);
  const struct {
    int delta;
    int perNotch;
    bool moved;
    std::ptrdiff_t top;
  } turns[] = {
      {120, 3, true, 47},  {-120, 3, true, 50}, {-240, 3, true, 56},    {20, 3, false, 56},
      {20, 3, true, 55},   {-40, 3, true, 56},  {-30, 3, false, 56},    {-10, 3, true, 57},
      {120, 100, true, 0}, {-120, 1, true, 1},  {-1200, 100, true, 91},
  };
  for (const auto& turn : turns) {
    EXPECT_EQ(c.Wheel(turn.delta, turn.perNotch), turn.moved) << turn.delta;
    EXPECT_EQ(c.Top(), turn.top) << turn.delta;
  }
}

// Rows from the band's first row to its last, partly covered ones included,
// as far as the log goes.
TEST(LogControllerTest, PaintsTheRowsAskedFor) {
  FakeLog log(Numbered(100));
  LogController& c = log.controller;
  c.ScrollTo(20);
  const struct {
    int fromY;
    int toY;
    std::ptrdiff_t first;
    std::ptrdiff_t last;
  } bands[] = {{0, 100, 20, 29}, {15, 16, 21, 21},  {9, 11, 20, 21},
               {10, 20, 21, 21}, {95, 107, 29, 30}, {0, 0, 0, -1}};
  for (const auto& band : bands) {
    const LogPaint paint = c.Paint(band.fromY, band.toY);
    std::vector<std::ptrdiff_t> lines;
    for (const LogRow& row : paint.rows) {
      lines.push_back(row.line);
      EXPECT_EQ(row.y, int(row.line - 20) * kH);
      EXPECT_EQ(row.text, FromUtf8("line " + std::to_string(row.line)));
      EXPECT_FALSE(row.selected);
    }
    std::vector<std::ptrdiff_t> expected;
    for (std::ptrdiff_t line = band.first; line <= band.last; ++line) expected.push_back(line);
    EXPECT_EQ(lines, expected) << band.fromY << " to " << band.toY;
  }
  c.ScrollTo(c.LastTop());
  const LogPaint atEnd = c.Paint(0, 10 * kH);
  ASSERT_EQ(atEnd.rows.size(), 9u);
  EXPECT_EQ(atEnd.rows.back().line, 99);
}

// A long line is drawn only as far as it reaches past the view's edge.
TEST(LogControllerTest, PaintsALongLineCut) {
  FakeLog log({std::string(5000, 'x')});
  log.controller.ScrollTo(0);
  const LogPaint paint = log.controller.Paint(0, kH);
  ASSERT_EQ(paint.rows.size(), 1u);
  EXPECT_EQ(paint.rows[0].text, std::u16string(256, u'x'));
}

// Each row highlighted from the selection's start or the line's, to its end
// or, where it takes the line break, a space's width past the line's end.
TEST(LogControllerTest, PaintsTheSelectedSpans) {
  FakeLog log(kText);
  log.Click(0, 2);
  log.DragTo(2, 5);
  const LogPaint paint = log.controller.Paint(0, 10 * kH);
  ASSERT_EQ(paint.rows.size(), 4u);
  EXPECT_EQ(log.controller.LineBreakWidth(), kW);
  EXPECT_EQ(paint.rows[0].selected, (LogSpan{2 * kW, 10 * kW + kW}));
  EXPECT_EQ(paint.rows[1].selected, (LogSpan{0, kW}));
  EXPECT_EQ(paint.rows[2].selected, (LogSpan{0, 5 * kW}));
  EXPECT_EQ(paint.rows[3].selected, std::nullopt);
  // The pair is one character wide.
  log.Click(2, 3);
  log.DragTo(2, 10);
  EXPECT_EQ(log.controller.Paint(2 * kH, 3 * kH).rows.at(0).selected, (LogSpan{3 * kW, 9 * kW}));
  // Selected backwards, the same.
  log.Click(2, 10);
  log.DragTo(2, 3);
  EXPECT_EQ(log.controller.Paint(2 * kH, 3 * kH).rows.at(0).selected, (LogSpan{3 * kW, 9 * kW}));
}

// The caret's bar: a pixel wide, a row high, where its row is painted, the
// place after the last line included.
TEST(LogControllerTest, PaintsTheCaret) {
  FakeLog log(kText);
  EXPECT_EQ(log.controller.Paint(0, 10 * kH).caret, (LogBox{0, 4 * kH, 1, kH}));
  log.Click(2, 10);
  EXPECT_EQ(log.controller.Paint(0, 10 * kH).caret, (LogBox{9 * kW, 2 * kH, 1, kH}));
  EXPECT_EQ(log.controller.Paint(2 * kH + 3, 2 * kH + 4).caret, (LogBox{9 * kW, 2 * kH, 1, kH}));
  EXPECT_EQ(log.controller.Paint(0, 2 * kH).caret, std::nullopt);
  EXPECT_EQ(log.controller.Paint(3 * kH, 10 * kH).caret, std::nullopt);

  // On a row cut by the bottom edge too.
  FakeLog numbered(Numbered(100));
  numbered.controller.SetViewSize(100 * kW, 10 * kH + 4);
  numbered.controller.ScrollTo(45);
  numbered.Click(50, 2);
  numbered.controller.ScrollTo(40);
  EXPECT_EQ(numbered.controller.Paint(0, 10 * kH + 4).caret, (LogBox{2 * kW, 10 * kH, 1, kH}));
}

} // namespace
} // namespace test
} // namespace vorlo
