/*
 * Works out the window's boxes at 96 DPI and scales them from there. Design stacks the parts
 * downwards, so the log's place and the client area's height follow from the number of modes, and
 * LayoutAt scales the result. DpiThatFits tries such layouts from the screen's DPI downwards.
 */
#include "WindowLayout.h"

#include <algorithm>

namespace vorlo {

namespace {

constexpr int kDesignDpi = 96;
constexpr int kModeCount = int(kModes.size());

// At 96 DPI.
WindowLayout Design() {
  constexpr Box kOpenButton = {8, 9, 105, 51};
  // The group's contents: a row of 19 pixels a mode, under its caption and
  // above its frame.
  constexpr int kItemHeight = 19;
  constexpr int kGroupTop = 3;
  constexpr int kCaptionHeight = 15;
  constexpr int kGroupBelowItems = 4;
  constexpr int kLogHeight = 470;
  constexpr int kMargin = 8;

  WindowLayout design;
  design.inputNameLabel = {134, 14, 75, 13};
  design.outputNameLabel = {128, 42, 83, 13};
  design.openButton = kOpenButton;
  design.inputNameField = {217, 12, 207, 19};
  design.outputNameField = {217, 40, 207, 19};
  design.fontPixels = 11;
  design.logMargin = 4;
  const int itemsTop = kGroupTop + kCaptionHeight;
  design.modeItems = ModeItemsIn({438, itemsTop, 74, kItemHeight * kModeCount});
  const int groupBottom = design.modeItems.back().Bottom() + kGroupBelowItems;
  design.modeGroup = {430, kGroupTop, 86, groupBottom - kGroupTop};
  // With two modes the group ends at 18 + 2 * 19 + 4 = 60, level with the open button, and the log
  // starts at 66; a third mode would move it to 85.
  const int logTop = std::max(kOpenButton.Bottom(), groupBottom) + 6;
  design.logView = {kMargin, logTop, 510, kLogHeight};
  // Over the log's bottom edge, inside its frame.
  design.progressBar = {kMargin + 1, logTop + kLogHeight - 6, 510 - 2, 5};
  design.client = {0, 0, 524, design.logView.Bottom() + kMargin};
  return design;
}

// Halves round up: every value is positive.
int Scale(int value, int dpi) {
  // 11 pixels at 144 DPI are 16.5, and (1584 + 48) / 96 gives 17.
  return (value * dpi + kDesignDpi / 2) / kDesignDpi;
}

// The edges, not the width and height, so that neighbours keep meeting.
Box Scale(const Box& box, int dpi) {
  // At 120 DPI an item from 18 to 37 becomes 23 to 46, so 23 high; its height of 19 scaled alone
  // would give 24 and overlap the next item by a pixel.
  const int left = Scale(box.left, dpi);
  const int top = Scale(box.top, dpi);
  return {left, top, Scale(box.Right(), dpi) - left, Scale(box.Bottom(), dpi) - top};
}

} // namespace

int DpiThatFits(int dpi, int width, int height) {
  // A dpi of 96 or less skips the loop and comes out as 96.
  for (; dpi > kDesignDpi; --dpi) {
    const Box client = LayoutAt(dpi).client;
    if (client.width <= width && client.height <= height) break;
  }
  return std::max(dpi, kDesignDpi);
}

std::array<Box, kModes.size()> ModeItemsIn(const Box& column) {
  std::array<Box, kModes.size()> items;
  const int height = column.height / kModeCount;
  // A column 59 high with three modes has rows of 19 and 2 pixels left over, so the first row
  // starts 1 below the column's top. An odd pixel goes below.
  int top = column.top + column.height % kModeCount / 2;
  for (Box& item : items) {
    item = {column.left, top, column.width, height};
    top += height;
  }
  return items;
}

WindowLayout LayoutAt(int dpi) {
  WindowLayout layout = Design();
  // A box added to WindowLayout must be listed here too, or it stays at its 96 DPI place.
  for (Box* box : {&layout.client, &layout.inputNameLabel, &layout.outputNameLabel,
                   &layout.openButton, &layout.modeGroup, &layout.inputNameField,
                   &layout.outputNameField, &layout.logView, &layout.progressBar}) {
    *box = Scale(*box, dpi);
  }
  for (Box& item : layout.modeItems) item = Scale(item, dpi);
  layout.fontPixels = Scale(layout.fontPixels, dpi);
  layout.logMargin = Scale(layout.logMargin, dpi);
  return layout;
}

} // namespace vorlo
