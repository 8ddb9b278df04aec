// Where the log's text lies in a view: the rows in view, the part of a line
// that is measured, and the place a point falls on.
#include "FakeLogView.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vorlo::test {
namespace {

constexpr int kW = FixedWidthMeasure::kWidth;
constexpr int kH = FixedWidthMeasure::kHeight;

// a, b, a surrogate pair (columns 2 and 3), c, a euro sign and d.
const std::vector<std::string> kMixed = {"ab\U0001D11Ec\u20ACd"};

struct NearestColumn {
  int x;
  std::ptrdiff_t column;
};
void PrintTo(const NearestColumn& c, std::ostream* out) {
  *out << "x " << c.x << " column " << c.column;
}

class LogLayoutColumnTest : public testing::TestWithParam<NearestColumn> {};

// Columns start every 8 px, but none inside the pair; halfway between two,
// the later one.
TEST_P(LogLayoutColumnTest, XFallsOnTheNearestColumn) {
  const FakeLogView view(kMixed);
  EXPECT_EQ(view.layout.OnLine(0, GetParam().x), (LogPosition{0, GetParam().column}));
}

INSTANTIATE_TEST_SUITE_P(Columns, LogLayoutColumnTest,
                         testing::Values(NearestColumn{-5, 0}, NearestColumn{0, 0},
                                         NearestColumn{3, 0}, NearestColumn{4, 1},
                                         NearestColumn{11, 1}, NearestColumn{12, 2},
                                         NearestColumn{19, 2}, NearestColumn{20, 4},
                                         NearestColumn{21, 4}, NearestColumn{36, 6},
                                         NearestColumn{44, 7}, NearestColumn{500, 7}));

struct Prefix {
  const char* name;
  std::string line;
  int viewWidth;
  size_t shown;
};
void PrintTo(const Prefix& p, std::ostream* out) {
  *out << p.name;
}

class LogLayoutShownTest : public testing::TestWithParam<Prefix> {};

// Doubling from 256 columns until the prefix reaches past the right edge.
TEST_P(LogLayoutShownTest, MeasuresALongLineOnlyPastTheView) {
  const auto& [name, line, viewWidth, shown] = GetParam();
  FakeLogView view({line});
  view.layout.SetViewSize(viewWidth, 10 * kH);
  EXPECT_EQ(view.layout.Shown(0).size(), shown);
  // A place past the prefix is where the prefix ends.
  EXPECT_EQ(view.layout.OnLine(0, 1 << 30).column, std::ptrdiff_t(shown));
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, LogLayoutShownTest,
    testing::Values(Prefix{"ShortLine", std::string(10, 'x'), 100 * kW, 10},
                    Prefix{"LongLineNarrowView", std::string(5000, 'x'), 100 * kW, 256},
                    Prefix{"LongLineWideView", std::string(5000, 'x'), 300 * kW, 512},
                    Prefix{"PrefixEndingAtTheEdge", std::string(5000, 'x'), 256 * kW, 512},
                    Prefix{"WholeLineInAWideView", std::string(300, 'x'), 5000 * kW, 300},
                    Prefix{"PairAcrossTheCut",
                           std::string(255, 'x') + "\U0001D11E" + std::string(5000, 'x'), 100 * kW,
                           257}),
    [](const testing::TestParamInfo<Prefix>& param) { return std::string(param.param.name); });

struct Point {
  std::ptrdiff_t top;
  int x;
  int y;
  LogPosition at;
};
void PrintTo(const Point& p, std::ostream* out) {
  *out << "top " << p.top << " x " << p.x << " y " << p.y << " ";
  PrintTo(p.at, out);
}

class LogLayoutPointTest : public testing::TestWithParam<Point> {};

TEST_P(LogLayoutPointTest, PointFallsOnARowsLine) {
  const auto& [top, x, y, at] = GetParam();
  const FakeLogView view({"first line", "", "gr\u00FC\u00DFe \u20AC \U0001D11E end", "last"});
  EXPECT_EQ(view.layout.PositionAt(top, x, y), at);
}

INSTANTIATE_TEST_SUITE_P(Points, LogLayoutPointTest,
                         testing::Values(Point{0, 0, 0, {0, 0}}, Point{0, 30, kH - 1, {0, 4}},
                                         Point{0, 30, kH, {1, 0}}, Point{0, 27, 2 * kH, {2, 3}},
                                         Point{1, 29, kH, {2, 4}},
                                         // Above the view: the line before it.
                                         Point{2, 0, -1, {1, 0}}, Point{0, 0, -1, {0, 0}},
                                         // Below the last line: the place after it.
                                         Point{0, 30, 4 * kH, {4, 0}},
                                         Point{0, 30, 9 * kH, {4, 0}}));

TEST(LogLayoutTest, RowsInViewAreWholeRows) {
  FakeLogView view(std::vector<std::string>(20, "x"));
  view.layout.SetViewSize(100, 3 * kH + kH - 1);
  EXPECT_EQ(view.layout.RowsInView(), 3);
  // Twenty lines and the place after them on the last of three rows.
  EXPECT_EQ(view.layout.LastTop(), 18);
  view.layout.SetViewSize(100, kH - 1);
  EXPECT_EQ(view.layout.RowsInView(), 1);
  view.layout.SetViewSize(100, 30 * kH);
  EXPECT_EQ(view.layout.LastTop(), 0);
}

struct Scroll {
  std::ptrdiff_t line;
  std::ptrdiff_t top;
};
void PrintTo(const Scroll& s, std::ostream* out) {
  *out << "line " << s.line << " top " << s.top;
}

class LogLayoutScrollTest : public testing::TestWithParam<Scroll> {};

// From the view showing lines 5 to 7, the least scrolling that shows line.
TEST_P(LogLayoutScrollTest, ScrollsTheLeastToShowALine) {
  const FakeLogView view(std::vector<std::string>(20, "x"), 3);
  EXPECT_EQ(view.layout.TopShowing(5, GetParam().line), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Lines, LogLayoutScrollTest,
                         testing::Values(Scroll{0, 0}, Scroll{4, 4}, Scroll{5, 5}, Scroll{7, 5},
                                         Scroll{8, 6}, Scroll{20, 18}));

} // namespace
} // namespace vorlo::test
