#include "WindowLayout.h"

#include <initializer_list>

namespace vorlo {

namespace {

constexpr int kDesignDpi = 96;

constexpr WindowLayout kDesign{
    .client = {0, 0, 524, 544},
    .inputNameLabel = {134, 14, 75, 13},
    .outputNameLabel = {128, 42, 83, 13},
    .openButton = {8, 9, 105, 51},
    .modeGroup = {430, 3, 86, 57},
    .modeItems = {{438, 18, 74, 19}, {438, 37, 74, 19}},
    .inputNameField = {217, 12, 207, 19},
    .outputNameField = {217, 40, 207, 19},
    .logView = {8, 66, 510, 470},
    .progressBar = {9, 66 + 470 - 6, 510 - 2, 5},
    .fontPixels = 11,
    .logMargin = 4,
};

// Halves round up: every value is positive.
int Scale(int value, int dpi) {
  return (value * dpi + kDesignDpi / 2) / kDesignDpi;
}

// The edges, not the width and height, so that neighbours keep meeting.
Box Scale(const Box& box, int dpi) {
  const int left = Scale(box.left, dpi);
  const int top = Scale(box.top, dpi);
  return {left, top, Scale(box.Right(), dpi) - left, Scale(box.Bottom(), dpi) - top};
}

} // namespace

WindowLayout LayoutAt(int dpi) {
  WindowLayout layout = kDesign;
  for (Box* box :
       {&layout.client, &layout.inputNameLabel, &layout.outputNameLabel, &layout.openButton,
        &layout.modeGroup, &layout.modeItems[0], &layout.modeItems[1], &layout.inputNameField,
        &layout.outputNameField, &layout.logView, &layout.progressBar}) {
    *box = Scale(*box, dpi);
  }
  layout.fontPixels = Scale(kDesign.fontPixels, dpi);
  layout.logMargin = Scale(kDesign.logMargin, dpi);
  return layout;
}

} // namespace vorlo
