#include "StopOnSignals.h"

#include "posix/StopSignalPipe.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace vorlo {

namespace {

// A handler may only store to lock-free atomics and to volatile sig_atomic_t.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<StopRequest*>::is_always_lock_free);

std::atomic<StopRequest*> gStop{nullptr};
volatile sig_atomic_t gReceived = 0;
// Made by the first StopOnSignals and kept, as the handlers are.
std::atomic<int> gPipeRead{-1};
std::atomic<int> gPipeWrite{-1};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signal) {
  // One that comes while the first is being dealt with is someone who will
  // not wait for the run to wind up. The handlers block one another, so the
  // first one is the one kept.
  if (gReceived != 0) ::_exit(128 + signal);
  gReceived = signal;
  if (StopRequest* stop = gStop.load()) stop->Make();
  // The program may be anywhere, errno in hand; a full pipe is awake already.
  const int saved = errno;
  const char wake = 0;
  [[maybe_unused]] const ssize_t written = ::write(gPipeWrite.load(), &wake, 1);
  errno = saved;
}

void MakePipe() {
  if (gPipeRead.load() >= 0) return;
  int ends[2];
  if (::pipe(ends) != 0) return;
  for (const int end : ends) ::fcntl(end, F_SETFD, FD_CLOEXEC);
  // Our own pipe, not a stream shared with anyone: a handler must never wait.
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  gPipeWrite.store(ends[1]);
  gPipeRead.store(ends[0]);
}

} // namespace

bool StopSignalCame() {
  return gReceived != 0;
}

int StopSignalFd() {
  return gPipeRead.load();
}

StopOnSignals::StopOnSignals(StopRequest& stop) {
  gStop.store(&stop);
  MakePipe();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  // No SA_RESTART: a signal ends the wait it comes in, above all a write to a
  // pipe nobody reads, instead of going back into it.
  action.sa_flags = 0;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

StopOnSignals::~StopOnSignals() {
  gStop.store(nullptr);
}

int StopOnSignals::Received() const {
  return gReceived;
}

} // namespace vorlo
