// What a fix run needs from whoever started it: the window, or the command line.
#pragma once

#include "base/LogSink.h"

#include <string_view>

namespace vorlo {

// Besides the log, the names to show and a chance to show them. Every text is
// UTF-8 and valid only during the call.
class FixHost : public LogSink {
public:
  // The file names (no folder) of the input and of the output; the output's
  // is told once for each name the run takes.
  virtual void SetInputName(std::string_view name) = 0;
  virtual void SetOutputName(std::string_view name) = 0;
  // Lets the host paint the names before the run takes over its thread.
  virtual void ProcessPendingEvents() = 0;

protected:
  ~FixHost() = default;
};

} // namespace vorlo
