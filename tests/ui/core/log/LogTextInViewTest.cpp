// The rows in view as one text, and offsets in it to places in the log and
// back.
#include "core/log/LogTextInView.h"

#include "FakeLogView.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vorlo::test {
namespace {

const std::vector<std::string> kText = {
    "first line", "", "gr\u00FC\u00DFe \u20AC \U0001D11E end", "a\x80z", "last",
};

struct Rows {
  const char* name;
  std::ptrdiff_t top;
  std::u16string text;
};
void PrintTo(const Rows& r, std::ostream* out) {
  *out << r.name;
}

class LogTextInViewRowsTest : public testing::TestWithParam<Rows> {};

// Three rows; the last may be the place after the last line.
TEST_P(LogTextInViewRowsTest, JoinsTheRowsInView) {
  const FakeLogView view(kText, 3);
  EXPECT_EQ(LogTextInView(view.lines, view.layout, GetParam().top).Text(), GetParam().text);
}

// The byte 0x80 shows as the lone surrogate 0xDC80. A hex escape runs on over every hex digit, so
// the letter after it must not be one of a to f; z ends it.
INSTANTIATE_TEST_SUITE_P(
    Tops, LogTextInViewRowsTest,
    testing::Values(Rows{"Start", 0, u"first line\n\ngr\u00FC\u00DFe \u20AC \U0001D11E end"},
                    Rows{"End", 3, u"a\xDC80z\nlast\n"}, Rows{"PlaceAfterTheLast", 5, u""}),
    [](const testing::TestParamInfo<Rows>& param) { return std::string(param.param.name); });

TEST(LogTextInViewTest, EmptyLogIsAnEmptyText) {
  // With no lines, {0, 0} is both the start of the log and the place after its last line.
  const FakeLogView view;
  const LogTextInView text(view.lines, view.layout, 0);
  EXPECT_EQ(text.Text(), u"");
  EXPECT_EQ(text.OffsetOf({0, 0}), 0);
  EXPECT_EQ(text.PositionOf(0), LogPosition{});
}

struct Offset {
  LogPosition at;
  int offset;
};
void PrintTo(const Offset& o, std::ostream* out) {
  PrintTo(o.at, out);
  *out << " at " << o.offset;
}

class LogTextInViewOffsetTest : public testing::TestWithParam<Offset> {};

// Rows 1 to 3 in view: "", "grüße € 𝄞 end" from offset 1, "a\x80z" from 16.
TEST_P(LogTextInViewOffsetTest, OffsetsAndPlacesMeet) {
  const FakeLogView view(kText, 3);
  const LogTextInView text(view.lines, view.layout, 1);
  EXPECT_EQ(text.OffsetOf(GetParam().at), GetParam().offset);
  EXPECT_EQ(text.PositionOf(GetParam().offset), GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(Places, LogTextInViewOffsetTest,
                         testing::Values(Offset{{1, 0}, 0}, Offset{{2, 0}, 1}, Offset{{2, 8}, 9},
                                         Offset{{2, 10}, 11}, Offset{{2, 14}, 15},
                                         Offset{{3, 0}, 16}, Offset{{3, 3}, 19}));

TEST(LogTextInViewTest, PlacesOutsideTheViewAreAtItsEnds) {
  const FakeLogView view(kText, 3);
  const LogTextInView text(view.lines, view.layout, 1);
  EXPECT_EQ(text.OffsetOf({0, 4}), 0);
  EXPECT_EQ(text.OffsetOf({4, 2}), 19);
  EXPECT_EQ(text.OffsetOf(LogPosition{1, 7}), 0);
  EXPECT_EQ(text.PositionOf(-3), (LogPosition{1, 0}));
  EXPECT_EQ(text.PositionOf(100), (LogPosition{3, 3}));
  // Between the halves of the pair.
  EXPECT_EQ(text.PositionOf(10), (LogPosition{2, 8}));
}

} // namespace
} // namespace vorlo::test
