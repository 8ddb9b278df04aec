// SIGINT, SIGTERM and SIGHUP (on Windows Ctrl-C and Ctrl-Break, as SIGINT)
// end a fix run the way its Cancel does, so that the run unwinds and leaves
// no output behind instead of dying halfway. They also end a write to a
// standard stream that waits on its reader (StandardStreams), which would
// keep the run from ever seeing the request. A second one, while the first is
// being dealt with, ends the program at once with 128 + its number: whoever
// sends it will not wait for the run to wind up.
#pragma once

#include "run/StopRequest.h"

namespace vorlo {

// One at a time, made on the thread that writes the standard streams: while
// it lives, each of those signals makes the request.
class StopOnSignals {
public:
  explicit StopOnSignals(StopRequest& stop);
  // The handlers stay, so that a late first signal still cannot kill the
  // program mid-exit; it merely no longer reaches the request.
  ~StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

  // The first of those signals that came in; 0 while none has.
  int Received() const;
};

} // namespace vorlo
