// Where the window's controls sit: the client area, each control's box and the
// fonts' size, designed at 96 DPI and scaled for sharper screens.
#pragma once

namespace vorlo {

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const Box&) const = default;
};

struct WindowLayout {
  Box client; // at 0, 0
  Box inputNameLabel;
  Box outputNameLabel;
  Box openButton;
  Box modeGroup;
  // One column inside the group's frame, below its caption.
  Box modeItems[2];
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
WindowLayout LayoutAt(int dpi);

} // namespace vorlo
