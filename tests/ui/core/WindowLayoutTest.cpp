// The window's layout at the usual screen scales: 100 %, 125 %, 150 %, 200 %.
#include "core/WindowLayout.h"

#include <gtest/gtest.h>
#include <string>

namespace vorlo {
namespace {

struct ScaleCase {
  const char* name;
  int dpi;
  Box client;
  Box openButton;
  Box logView;
  int fontPixels;
};

class WindowLayoutTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(WindowLayoutTest, ScalesBoxesAndFonts) {
  const ScaleCase& expected = GetParam();
  const WindowLayout layout = LayoutAt(expected.dpi);
  EXPECT_EQ(layout.client, expected.client);
  EXPECT_EQ(layout.openButton, expected.openButton);
  EXPECT_EQ(layout.logView, expected.logView);
  EXPECT_EQ(layout.fontPixels, expected.fontPixels);
}

// Rounding each box on its own could open a gap or an overlap of a pixel.
TEST_P(WindowLayoutTest, KeepsNeighboursInPlace) {
  const WindowLayout layout = LayoutAt(GetParam().dpi);
  const Box& log = layout.logView;
  const Box& bar = layout.progressBar;
  EXPECT_GT(bar.left, log.left);
  EXPECT_LT(bar.Right(), log.Right());
  EXPECT_LT(bar.Bottom(), log.Bottom());
  for (size_t i = 1; i < layout.modeItems.size(); ++i)
    EXPECT_EQ(layout.modeItems[i - 1].Bottom(), layout.modeItems[i].top) << i;
  EXPECT_EQ(layout.inputNameField.left, layout.outputNameField.left);
  EXPECT_LT(layout.inputNameLabel.Right(), layout.inputNameField.left);
  EXPECT_LT(layout.outputNameLabel.Right(), layout.outputNameField.left);
  for (const Box& box : {layout.openButton, layout.modeGroup, layout.inputNameField,
                         layout.outputNameField, layout.logView}) {
    EXPECT_LE(box.Right(), layout.client.width);
    EXPECT_LE(box.Bottom(), layout.client.height);
  }
}

// One item a mode, in a column inside the group's frame under its caption;
// the log below the group, however many modes there are.
TEST_P(WindowLayoutTest, AnItemForEachModeInsideItsGroup) {
  const WindowLayout layout = LayoutAt(GetParam().dpi);
  const Box& group = layout.modeGroup;
  ASSERT_EQ(layout.modeItems.size(), kModes.size());
  EXPECT_GE(layout.modeItems.front().top - group.top, layout.fontPixels);
  for (const Box& item : layout.modeItems) {
    EXPECT_GT(item.left, group.left);
    EXPECT_LT(item.Right(), group.Right());
    EXPECT_LT(item.Bottom(), group.Bottom());
    EXPECT_GE(item.height, layout.fontPixels);
  }
  EXPECT_LT(group.Bottom(), layout.logView.top);
}
INSTANTIATE_TEST_SUITE_P(
    Scales, WindowLayoutTest,
    testing::Values(
        ScaleCase{"dpi96", 96, {0, 0, 524, 544}, {8, 9, 105, 51}, {8, 66, 510, 470}, 11},
        ScaleCase{"dpi120", 120, {0, 0, 655, 680}, {10, 11, 131, 64}, {10, 83, 638, 587}, 14},
        ScaleCase{"dpi144", 144, {0, 0, 786, 816}, {12, 14, 158, 76}, {12, 99, 765, 705}, 17},
        ScaleCase{"dpi192", 192, {0, 0, 1048, 1088}, {16, 18, 210, 102}, {16, 132, 1020, 940}, 22}),
    [](const testing::TestParamInfo<ScaleCase>& scale) { return std::string(scale.param.name); });

} // namespace
} // namespace vorlo

namespace vorlo {
namespace {

struct ColumnCase {
  const char* name;
  Box column;
  int firstTop;
  int height;
};

class ModeItemsTest : public testing::TestWithParam<ColumnCase> {};

// Rows of equal height from the column's top, what is left over split above
// and below, as a toolkit's deeper group contents need.
TEST_P(ModeItemsTest, ShareTheColumnEvenly) {
  const ColumnCase& expected = GetParam();
  const auto items = ModeItemsIn(expected.column);
  int top = expected.firstTop;
  for (const Box& item : items) {
    EXPECT_EQ(item, (Box{expected.column.left, top, expected.column.width, expected.height}));
    top += expected.height;
  }
  EXPECT_LE(items.back().Bottom(), expected.column.Bottom());
}

constexpr int kCount = int(kModes.size());

INSTANTIATE_TEST_SUITE_P(Columns, ModeItemsTest,
                         testing::Values(ColumnCase{"exact", {8, 15, 74, 19 * kCount}, 15, 19},
                                         ColumnCase{"leftOverSplit",
                                                    {8, 19, 76, 17 * kCount + kCount - 1},
                                                    19 + (kCount - 1) / 2,
                                                    17}),
                         [](const testing::TestParamInfo<ColumnCase>& row) {
                           return std::string(row.param.name);
                         });

} // namespace
} // namespace vorlo

namespace vorlo {
namespace {

struct RoomCase {
  const char* name;
  int dpi;
  int width;
  int height;
  int expected;
};

class DpiThatFitsTest : public testing::TestWithParam<RoomCase> {};

// The largest scale whose client area fits the room, from the screen's down
// to the design's.
TEST_P(DpiThatFitsTest, IsTheLargestThatFits) {
  const RoomCase& room = GetParam();
  const int dpi = DpiThatFits(room.dpi, room.width, room.height);
  EXPECT_EQ(dpi, room.expected);
  if (dpi > 96) {
    EXPECT_LE(LayoutAt(dpi).client.height, room.height);
    EXPECT_LE(LayoutAt(dpi).client.width, room.width);
  }
  if (dpi < room.dpi) {
    const Box larger = LayoutAt(dpi + 1).client;
    EXPECT_TRUE(larger.height > room.height || larger.width > room.width);
  }
}

// 200 % on a screen 1,024 pixels high: a work area of 984 (a taskbar of 40)
// less a frame of 62 at that scale leaves 922 for the client area.
INSTANTIATE_TEST_SUITE_P(Rooms, DpiThatFitsTest,
                         testing::Values(RoomCase{"roomEnough", 144, 1280, 984, 144},
                                         RoomCase{"exactly", 192, 1048, 1088, 192},
                                         RoomCase{"at200OnA1024Screen", 192, 2560, 922, 162},
                                         RoomCase{"narrow", 192, 800, 2000, 146},
                                         RoomCase{"at150OnA768Screen", 144, 1024, 700, 123},
                                         RoomCase{"neverBelowTheDesign", 120, 400, 300, 96}),
                         [](const testing::TestParamInfo<RoomCase>& room) {
                           return std::string(room.param.name);
                         });

} // namespace
} // namespace vorlo
