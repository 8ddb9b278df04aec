#include "platform/Threads.h"

#include <csignal>
#include <pthread.h>

namespace vorlo {

namespace {

// Raised by the thread itself: a fault, whose signal it is undefined to
// block, or a write into a closed pipe or past the file size limit, which
// fails as the writer is told.
constexpr int kOwnSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGPIPE, SIGXFSZ};

} // namespace

void LeaveSignalsToOthers() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int own : kOwnSignals) sigdelset(&signals, own);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

} // namespace vorlo
