// Prints the window's layout at 96 DPI for the tests that look at the
// window from outside it (RealXWindow.sh), so that they read the boxes
// instead of restating them: a line "NAME LEFT TOP WIDTH HEIGHT" a box.
#include "core/WindowLayout.h"

#include <cstdio>

int main() {
  const vorlo::WindowLayout layout = vorlo::LayoutAt(96);
  const struct {
    const char* name;
    const vorlo::Box& box;
  } boxes[] = {
      {"client", layout.client},
      {"openButton", layout.openButton},
      {"modeGroup", layout.modeGroup},
      {"inputNameField", layout.inputNameField},
      {"outputNameField", layout.outputNameField},
      {"logView", layout.logView},
  };
  for (const auto& [name, box] : boxes)
    std::printf("%s %d %d %d %d\n", name, box.left, box.top, box.width, box.height);
  return 0;
}
