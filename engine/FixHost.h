// What a fix run needs from whoever started it: the window, or the command line.
#pragma once

#include <string_view>

namespace vorlo {

class FixHost {
public:
  // One whole line of the run's log.
  virtual void AppendLog(std::u16string_view line) = 0;
  // The file names (no folder) shown for the input and the chosen output.
  virtual void SetInputName(std::u16string_view name) = 0;
  virtual void SetOutputName(std::u16string_view name) = 0;
  // Lets the host paint the names before the run takes over its thread.
  virtual void ProcessPendingEvents() = 0;

protected:
  ~FixHost() = default;
};

} // namespace vorlo
