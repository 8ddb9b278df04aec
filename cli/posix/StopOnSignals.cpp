#include "StopOnSignals.h"

#include <atomic>
#include <signal.h>

namespace vorlo {

namespace {

// A handler may only store to lock-free atomics and to volatile sig_atomic_t.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<StopRequest*>::is_always_lock_free);

std::atomic<StopRequest*> gStop{nullptr};
volatile sig_atomic_t gReceived = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signal) {
  // The handlers block one another, so the first signal is the one kept.
  if (gReceived == 0) gReceived = signal;
  if (StopRequest* stop = gStop.load()) stop->Make();
}

} // namespace

StopOnSignals::StopOnSignals(StopRequest& stop) {
  gStop.store(&stop);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

StopOnSignals::~StopOnSignals() {
  gStop.store(nullptr);
}

int StopOnSignals::Received() const {
  return gReceived;
}

} // namespace vorlo
