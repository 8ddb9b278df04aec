// The main window's controls by their dialog identifiers, which the window's
// messages and whoever finds a control use.
#pragma once

namespace vorlo {

enum ControlId : int {
  kInputNameLabel = 100,
  kOutputNameLabel,
  kOpenButton,
  kModeGroup,
  kInputNameField,
  kOutputNameField,
  kLogView,
  kProgressBar,
  // Then one a mode, in kModes' order.
  kFirstModeItem,
};

} // namespace vorlo
