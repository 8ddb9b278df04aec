// The caret's moves, with and without extending the selection, the text
// selected, and how caret and selection fare as the log grows.
#include "FakeLogView.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vorlo::test {
namespace {

// Two-, three- and four-byte UTF-8, the last a surrogate pair in UTF-16
// (columns 8 and 9 of line 2), and a byte that is not UTF-8 (line 3).
const std::vector<std::string> kText = {
    "first line", "", "gr\u00FC\u00DFe \u20AC \U0001D11E end", "a\x80z", "last",
};
constexpr LogPosition kEnd{5, 0};

// Columns in from and to count UTF-16 units, while selected is UTF-8: the pair is two columns but
// four bytes.
struct Move {
  const char* name;
  LogPosition from;
  CaretMove move;
  LogPosition to;
  // What the move selects when it extends the selection.
  std::string selected;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Move; without it a failing case is printed as raw bytes.
void PrintTo(const Move& m, std::ostream* out) {
  *out << m.name;
}

const Move kMoves[] = {
    {"NextChar", {0, 1}, CaretMove::NextChar, {0, 2}, "i"},
    {"NextCharOverALineBreak", {0, 10}, CaretMove::NextChar, {1, 0}, "\n"},
    {"NextCharAtTheEnd", kEnd, CaretMove::NextChar, kEnd, ""},
    {"NextCharOverAPair", {2, 8}, CaretMove::NextChar, {2, 10}, "\U0001D11E"},
    {"NextCharOverAByteNotUtf8", {3, 1}, CaretMove::NextChar, {3, 2}, "\x80"},
    {"PreviousChar", {0, 2}, CaretMove::PreviousChar, {0, 1}, "i"},
    {"PreviousCharOverALineBreak", {2, 0}, CaretMove::PreviousChar, {1, 0}, "\n"},
    {"PreviousCharAtTheStart", {0, 0}, CaretMove::PreviousChar, {0, 0}, ""},
    {"PreviousCharOverAPair", {2, 10}, CaretMove::PreviousChar, {2, 8}, "\U0001D11E"},
    // An escaped byte is a lone low surrogate: no pair with what comes before.
    {"PreviousCharOverAByteNotUtf8", {3, 2}, CaretMove::PreviousChar, {3, 1}, "\x80"},
    {"NextLineOntoAnEmptyLine", {0, 3}, CaretMove::NextLine, {1, 0}, "st line\n"},
    {"NextLineOntoAShorterLine",
     {2, 5},
     CaretMove::NextLine,
     {3, 3},
     " \u20AC \U0001D11E end\na\x80z"},
    {"NextLineToThePlaceAfterTheLast", {4, 2}, CaretMove::NextLine, kEnd, "st\n"},
    {"NextLineAtTheEnd", kEnd, CaretMove::NextLine, kEnd, ""},
    {"PreviousLine", {4, 2}, CaretMove::PreviousLine, {3, 2}, "z\nla"},
    {"PreviousLineNearestX",
     {3, 3},
     CaretMove::PreviousLine,
     {2, 3},
     "\u00DFe \u20AC \U0001D11E end\na\x80z"},
    {"PreviousLineOnTheFirstLine", {0, 3}, CaretMove::PreviousLine, {0, 3}, ""},
    {"StartOfLine", {2, 5}, CaretMove::StartOfLine, {2, 0}, "gr\u00FC\u00DFe"},
    {"EndOfLine", {0, 6}, CaretMove::EndOfLine, {0, 10}, "line"},
    {"StartOfLog", {1, 0}, CaretMove::StartOfLog, {0, 0}, "first line\n"},
    {"EndOfLog", {3, 3}, CaretMove::EndOfLog, kEnd, "\nlast\n"},
};

class LogSelectionMoveTest : public testing::TestWithParam<std::tuple<Move, bool>> {};

TEST_P(LogSelectionMoveTest, MovesTheCaret) {
  const auto& [move, extend] = GetParam();
  FakeLogView view(kText);
  // Without extending, caret and anchor both land on from. That is why the anchor is expected
  // there after an extending move, and at the caret after any other.
  view.selection.MoveTo(move.from, false);
  view.selection.Move(move.move, extend);
  EXPECT_EQ(view.selection.Caret(), move.to);
  EXPECT_EQ(view.selection.Anchor(), extend ? move.from : move.to);
  EXPECT_EQ(view.selection.SelectedText(), extend ? move.selected : "");
  // A line at a time, the same text.
  std::u16string pieces;
  // The pieces come in UTF-16 without their breaks; lineBreak tells whether the selection runs
  // over the one that follows. "z\nla" comes as "z" with a break, then "la" without.
  view.selection.ForEachSelectedLine([&pieces](std::u16string_view text, bool lineBreak) {
    pieces += text;
    if (lineBreak) pieces += u'\n';
  });
  EXPECT_EQ(pieces, FromUtf8(view.selection.SelectedText()));
}

INSTANTIATE_TEST_SUITE_P(Moves, LogSelectionMoveTest,
                         testing::Combine(testing::ValuesIn(kMoves), testing::Bool()),
                         [](const auto& param) {
                           // Each move runs twice, and test names within a suite must differ,
                           // hence the suffix.
                           return std::string(std::get<0>(param.param).name) +
                                  (std::get<1>(param.param) ? "Extending" : "");
                         });

struct Page {
  LogPosition from;
  CaretMove move;
  LogPosition to;
};
void PrintTo(const Page& p, std::ostream* out) {
  PrintTo(p.from, out);
  *out << (p.move == CaretMove::NextPage ? " down to " : " up to ");
  PrintTo(p.to, out);
}

class LogSelectionPageTest : public testing::TestWithParam<Page> {};

// By the ten rows in view, at the same x, within the log.
TEST_P(LogSelectionPageTest, PagesByTheRowsInView) {
  FakeLogView view(Numbered(100));
  view.selection.MoveTo(GetParam().from, false);
  view.selection.Move(GetParam().move, false);
  EXPECT_EQ(view.selection.Caret(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Pages, LogSelectionPageTest,
                         testing::Values(Page{{50, 3}, CaretMove::NextPage, {60, 3}},
                                         Page{{50, 3}, CaretMove::PreviousPage, {40, 3}},
                                         Page{{95, 3}, CaretMove::NextPage, {100, 0}},
                                         Page{{5, 3}, CaretMove::PreviousPage, {0, 3}}));

// Up and down return to the column the caret was placed at, however short the
// lines passed on the way; other moves place it anew.
TEST(LogSelectionTest, UpAndDownKeepTheCaretsX) {
  FakeLogView view({"abcdefgh", "ab", "", "abcdefgh", "abcdefgh"}, 2);
  view.selection.MoveTo({0, 6}, false);
  // Each step starts where the one before ended, so the order matters. Column 6 survives lines of
  // two and no columns and returns at {4, 6}, a page being two rows here. PreviousChar then makes
  // column 5 the one to keep: the page up lands on {1, 2}, cut by "ab", and the last step returns
  // to {0, 5}.
  const std::pair<CaretMove, LogPosition> steps[] = {
      {CaretMove::NextLine, {1, 2}},     {CaretMove::NextLine, {2, 0}},
      {CaretMove::NextPage, {4, 6}},     {CaretMove::PreviousLine, {3, 6}},
      {CaretMove::PreviousChar, {3, 5}}, {CaretMove::PreviousPage, {1, 2}},
      {CaretMove::PreviousLine, {0, 5}},
  };
  for (const auto& [move, to] : steps) {
    view.selection.Move(move, false);
    EXPECT_EQ(view.selection.Caret(), to);
  }
}

TEST(LogSelectionTest, SelectAllTakesTheWholeLog) {
  FakeLogView view(kText);
  view.selection.MoveTo({2, 3}, false);
  view.selection.SelectAll();
  EXPECT_EQ(view.selection.Range(), std::make_pair(LogPosition{}, kEnd));
  EXPECT_EQ(view.selection.SelectedText(), Utf8Lines(kText));
}

TEST(LogSelectionTest, CaretFollowsTheEndWhileNothingIsSelected) {
  FakeLogView view(kText);
  EXPECT_EQ(view.selection.Caret(), kEnd);
  view.selection.MoveTo({1, 0}, false);
  view.lines.Append("next\n");
  view.selection.LinesAppended();
  EXPECT_EQ(view.selection.Caret(), (LogPosition{6, 0}));
  EXPECT_FALSE(view.selection.HasSelection());
}

TEST(LogSelectionTest, SelectionStaysAsTheLogGrows) {
  FakeLogView view(kText);
  view.selection.MoveTo({0, 6}, false);
  view.selection.MoveTo({2, 2}, true);
  view.lines.Append("next\n");
  view.selection.LinesAppended();
  EXPECT_EQ(view.selection.Range(), std::make_pair(LogPosition{0, 6}, LogPosition{2, 2}));
  EXPECT_EQ(view.selection.SelectedText(), "line\n\ngr");
}

TEST(LogSelectionTest, ClearDropsTheSelection) {
  FakeLogView view(kText);
  view.selection.SelectAll();
  view.lines.Clear();
  view.selection.LogCleared();
  EXPECT_EQ(view.selection.Caret(), LogPosition{});
  EXPECT_FALSE(view.selection.HasSelection());
  EXPECT_EQ(view.selection.SelectedText(), "");
}

} // namespace
} // namespace vorlo::test
