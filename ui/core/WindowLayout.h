// Where the window's controls sit: the client area, each control's box and the
// fonts' size, designed at 96 DPI and scaled for sharper screens.
#pragma once

#include "run/Modes.h"

#include <array>

namespace vorlo {

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
  bool operator==(const Box&) const = default;
};

struct WindowLayout {
  Box client; // at 0, 0
  Box inputNameLabel;
  Box outputNameLabel;
  Box openButton;
  Box modeGroup;
  // One a mode, in kModes' order: a column inside the group's frame, below
  // its caption.
  std::array<Box, kModes.size()> modeItems;
  Box inputNameField;
  Box outputNameField;
  Box logView;
  // Over the log's bottom edge, inside its frame.
  Box progressBar;
  // Both fonts' height in pixels.
  int fontPixels = 0;
  // Between the log's frame and its text.
  int logMargin = 0;
};

// The layout at dpi dots per inch: every edge and size scaled by dpi / 96 and
// rounded to the nearest pixel, so that boxes that meet at 96 DPI still meet.
// The mode group grows by an item for each mode beyond two, and the log and
// the window below it with it.
WindowLayout LayoutAt(int dpi);

// The DPI to lay the window out at on a screen of dpi whose room for the
// client area (the work area less the window's frame) is width x height
// pixels: dpi where the layout fits, otherwise the largest below it at which
// it does, but never below 96, the size the window is designed at.
int DpiThatFits(int dpi, int width, int height);

// The mode items in a column filling column, one row each, of equal height;
// the pixels left over are split above and below them. The group's contents
// at 96 DPI give the layout's; a toolkit that sets its groups' contents
// deeper gives its own.
std::array<Box, kModes.size()> ModeItemsIn(const Box& column);

} // namespace vorlo
