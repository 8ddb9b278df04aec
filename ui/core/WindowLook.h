// What the window shows besides where things are: its caption, colour, faces
// and the controls' texts, stated once for every face. Where each control
// sits and how large the faces are is the layout's (WindowLayout.h).
#pragma once

#include "run/Modes.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vorlo {

struct Colour {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Colour&) const = default;
};

// Texts are UTF-8.
struct WindowLook {
  std::string_view caption;
  // Behind the controls, and inside the mode group's frame.
  Colour background;
  // The controls' face.
  std::string_view formFace;
  // The log's: a fixed-pitch face, another fixed one standing in where it is
  // missing.
  std::string_view logFace;
  std::string_view inputNameLabel;
  std::string_view outputNameLabel;
  // The open button's caption at rest, and while a run goes.
  std::string_view openCaption;
  std::string_view cancelCaption;
  std::string_view modeGroup;
  // One item a mode, in kModes' order, captioned with its tag.
  std::array<std::string_view, kModes.size()> modeItems;
};

inline constexpr WindowLook kLook = [] {
  WindowLook look{
      .caption = "Vorlo ZTQ File fixer. v.1.2",
      .background = {239, 239, 211},
      .formFace = "Tahoma",
      .logFace = "Consolas",
      .inputNameLabel = "Input Filename:",
      .outputNameLabel = "Output Filename:",
      .openCaption = "Open ZTQ File...",
      .cancelCaption = "Cancel",
      .modeGroup = "Mode Selector",
      .modeItems = {},
  };
  for (std::size_t i = 0; i < kModes.size(); ++i) look.modeItems[i] = kModes[i].tag;
  return look;
}();

} // namespace vorlo
