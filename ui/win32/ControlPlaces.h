// Which layout box each of the main window's controls takes as it is: the
// labels, which widen to their captions, and the mode items, one a mode
// from kFirstModeItem on, are placed apart.
#pragma once

#include "ControlId.h"
#include "core/WindowLayout.h"

namespace vorlo {

struct ControlPlace {
  int id;
  Box WindowLayout::*box;
};

inline constexpr ControlPlace kControlPlaces[] = {
    {kOpenButton, &WindowLayout::openButton},
    {kModeGroup, &WindowLayout::modeGroup},
    {kInputNameField, &WindowLayout::inputNameField},
    {kOutputNameField, &WindowLayout::outputNameField},
    {kLogView, &WindowLayout::logView},
    {kProgressBar, &WindowLayout::progressBar},
};

} // namespace vorlo
