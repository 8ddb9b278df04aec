#include "StopOnSignals.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace vorlo {

namespace {

std::atomic<int> gReceived{0};

// The handler runs on a thread of its own, and may come while StopOnSignals
// is being destroyed: it holds the lock while it makes the request, and the
// destructor takes it before the request goes.
SRWLOCK gLock = SRWLOCK_INIT;
StopRequest* gStop = nullptr;

class Locked {
public:
  Locked() { ::AcquireSRWLockExclusive(&gLock); }
  ~Locked() { ::ReleaseSRWLockExclusive(&gLock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// Called on a thread of its own. Ctrl-C and Ctrl-Break count as SIGINT,
// which is what the exit status tells; closing the console or ending the
// session is left to the system.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  gReceived.compare_exchange_strong(none, SIGINT);
  const Locked locked;
  if (gStop != nullptr) gStop->Make();
  return TRUE;
}

} // namespace

StopOnSignals::StopOnSignals(StopRequest& stop) {
  {
    const Locked locked;
    gStop = &stop;
  }
  // A process started in a new process group ignores Ctrl-C until it asks.
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

StopOnSignals::~StopOnSignals() {
  const Locked locked;
  gStop = nullptr;
}

int StopOnSignals::Received() const {
  return gReceived.load();
}

} // namespace vorlo
