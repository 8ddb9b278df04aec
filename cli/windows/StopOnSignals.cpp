#include "StopOnSignals.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace vorlo {

namespace {

std::atomic<StopRequest*> gStop{nullptr};
std::atomic<int> gReceived{0};

// Called on a thread of its own. Ctrl-C and Ctrl-Break count as SIGINT,
// which is what the exit status tells; closing the console or ending the
// session is left to the system.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  gReceived.compare_exchange_strong(none, SIGINT);
  if (StopRequest* stop = gStop.load()) stop->Make();
  return TRUE;
}

} // namespace

StopOnSignals::StopOnSignals(StopRequest& stop) {
  gStop.store(&stop);
  // A process started in a new process group ignores Ctrl-C until it asks.
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

StopOnSignals::~StopOnSignals() {
  gStop.store(nullptr);
}

int StopOnSignals::Received() const {
  return gReceived.load();
}

} // namespace vorlo
