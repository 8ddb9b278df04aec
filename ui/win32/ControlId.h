// The main window's controls by their dialog identifiers, which the window's
// messages and whoever finds a control use.
#pragma once

namespace vorlo {

enum ControlId : int {
  kInputNameLabel = 100,
  kOutputNameLabel,
  kOpenButton,
  kModeGroup,
  kModeKK,
  kModeGK,
  kInputNameField,
  kOutputNameField,
  kLogView,
  kProgressBar,
};

} // namespace vorlo
