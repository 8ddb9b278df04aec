// SIGINT, SIGTERM and SIGHUP (on Windows Ctrl-C and Ctrl-Break, as SIGINT)
// end a fix run the way its Cancel does, so that the run unwinds and leaves
// no output behind instead of dying halfway.
#pragma once

#include "run/StopRequest.h"

namespace vorlo {

// One at a time: while it lives, each of those signals makes the request.
class StopOnSignals {
public:
  explicit StopOnSignals(StopRequest& stop);
  // The handlers stay, so that a late signal still cannot kill the program
  // mid-exit; they merely no longer reach the request.
  ~StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

  // The first of those signals that came in; 0 while none has.
  int Received() const;
};

} // namespace vorlo
