// A find through the log's controller: the match selected and brought into
// view, a long find in slices, and the text a find starts with.
#include "FakeLogView.h"
#include "core/log/LogController.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {
namespace {

// A controller over a view of 10 rows, 100 characters wide.
struct FakeLog {
  explicit FakeLog(const std::vector<std::string>& text) {
    controller.SetViewSize(100 * FixedWidthMeasure::kWidth, 10 * FixedWidthMeasure::kHeight);
    controller.AppendLines(Utf8Lines(text));
  }
  bool InView(std::ptrdiff_t line) const {
    return line >= controller.Top() && line < controller.Top() + controller.RowsInView();
  }
  // Slices until the find ends; how many it took.
  int FindToEnd(const LogFind& find, LogFindOutcome& outcome) {
    int slices = 1;
    for (outcome = controller.Find(find); outcome == LogFindOutcome::Searching; ++slices)
      outcome = controller.FindMore();
    return slices;
  }

  FixedWidthMeasure measure;
  LogController controller{measure};
};

// The caret ends at the match's end either way, as in text editors, and the
// view moves to show it.
TEST(LogControllerFindTest, SelectsTheMatchAndShowsIt) {
  FakeLog log(Numbered(1000));
  log.controller.Key(LogKey::Home, false, true);
  ASSERT_EQ(log.controller.Top(), 0);

  EXPECT_EQ(log.controller.Find({u"LINE 500", false, true}), LogFindOutcome::Found);
  EXPECT_EQ(log.controller.Log().selection.Anchor(), (LogPosition{500, 0}));
  EXPECT_EQ(log.controller.Log().selection.Caret(), (LogPosition{500, 8}));
  EXPECT_TRUE(log.InView(500)) << "top " << log.controller.Top();

  // Up from the selection's start: the last of lines 20 and 200 to 209.
  EXPECT_EQ(log.controller.Find({u"line 20", false, false}), LogFindOutcome::Found);
  EXPECT_EQ(log.controller.Log().selection.Anchor(), (LogPosition{209, 0}));
  EXPECT_EQ(log.controller.Log().selection.Caret(), (LogPosition{209, 7}));
  EXPECT_TRUE(log.InView(209)) << "top " << log.controller.Top();

  // Down again from the selection's end.
  EXPECT_EQ(log.controller.Find({u"line 20", false, true}), LogFindOutcome::Found);
  EXPECT_EQ(log.controller.Log().selection.Anchor(), (LogPosition{20, 0}));
  EXPECT_TRUE(log.InView(20)) << "top " << log.controller.Top();
}

TEST(LogControllerFindTest, NotFoundLeavesTheSelection) {
  FakeLog log(Numbered(100));
  log.controller.Select({5, 1}, {7, 2});
  const std::ptrdiff_t top = log.controller.Top();
  EXPECT_EQ(log.controller.Find({u"line 100", true, true}), LogFindOutcome::NotFound);
  EXPECT_EQ(log.controller.Log().selection.Anchor(), (LogPosition{5, 1}));
  EXPECT_EQ(log.controller.Log().selection.Caret(), (LogPosition{7, 2}));
  EXPECT_EQ(log.controller.Top(), top);
}

// Several megabytes of log take several slices, and lines that arrive
// between them change nothing of what was there.
TEST(LogControllerFindTest, ALongFindRunsInSlices) {
  FakeLog log(Numbered(800000));
  log.controller.Key(LogKey::Home, false, true);
  LogFindOutcome outcome = log.controller.Find({u"line 799998", true, true});
  EXPECT_EQ(outcome, LogFindOutcome::Searching);
  EXPECT_EQ(log.controller.Log().selection.Caret(), (LogPosition{0, 0}));
  int slices = 1;
  for (; outcome == LogFindOutcome::Searching; ++slices) {
    log.controller.AppendLines("more\n");
    outcome = log.controller.FindMore();
  }
  EXPECT_GT(slices, 2);
  EXPECT_EQ(outcome, LogFindOutcome::Found);
  EXPECT_EQ(log.controller.Log().selection.Anchor(), (LogPosition{799998, 0}));
  EXPECT_TRUE(log.InView(799998)) << "top " << log.controller.Top();
  EXPECT_EQ(log.controller.FindMore(), LogFindOutcome::Cancelled);
}

TEST(LogControllerFindTest, ClearingOrCancellingEndsAFind) {
  FakeLog log(Numbered(800000));
  ASSERT_EQ(log.controller.Find({u"no such line", true, true}), LogFindOutcome::Searching);
  log.controller.Clear();
  EXPECT_EQ(log.controller.FindMore(), LogFindOutcome::Cancelled);

  log.controller.AppendLines(Utf8Lines(Numbered(800000)));
  ASSERT_EQ(log.controller.Find({u"no such line", true, true}), LogFindOutcome::Searching);
  log.controller.CancelFind();
  EXPECT_EQ(log.controller.FindMore(), LogFindOutcome::Cancelled);

  LogFindOutcome outcome;
  log.FindToEnd({u"no such line", true, true}, outcome);
  EXPECT_EQ(outcome, LogFindOutcome::NotFound);
}

struct ToFind {
  const char* name;
  LogPosition anchor;
  LogPosition caret;
  std::optional<std::u16string> text;
};
void PrintTo(const ToFind& t, std::ostream* out) {
  *out << t.name;
}

const ToFind kToFind[] = {
    {"NoSelection", {1, 2}, {1, 2}, std::nullopt},
    {"WithinALine", {1, 4}, {1, 1}, u"r\u00FC\u00DF"},
    {"AWholeLine", {1, 0}, {1, 6}, u"gr\u00FC\u00DFe"},
    {"ALineWithItsBreak", {1, 0}, {2, 0}, std::nullopt},
    {"TwoLines", {0, 3}, {1, 2}, std::nullopt},
};

class LogControllerToFindTest : public testing::TestWithParam<ToFind> {};

TEST_P(LogControllerToFindTest, TakesASelectionWithinALine) {
  FakeLog log({"first", "gr\u00FC\u00DFe", "last"});
  log.controller.Select(GetParam().anchor, GetParam().caret);
  EXPECT_EQ(log.controller.SelectionToFind(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Selections, LogControllerToFindTest, testing::ValuesIn(kToFind),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace vorlo::test
