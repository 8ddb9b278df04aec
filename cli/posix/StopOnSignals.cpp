#include "StopOnSignals.h"

#include "platform/Threads.h"
#include "platform/posix/UniqueFd.h"
#include "posix/StopSignalWatch.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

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

// What the watch cuts a write with: one ignored by default, so that giving it
// a handler that does nothing changes nothing else.
constexpr int kCutSignal = SIGURG;
// How often the watch looks at the writes once a stop signal came.
constexpr auto kLook = std::chrono::milliseconds(10);

// The writes of the thread that made StopOnSignals: twice their count, plus
// one while one is underway, so that the watch tells one write from the next;
// and the write the watch cut, 0 for none.
std::atomic<uint64_t> gWrite{0};
std::atomic<uint64_t> gCut{0};

// Made and let go by the thread that makes and destroys StopOnSignals.
pthread_t gWriter;
std::thread gWatch;
UniqueFd gWatchEnds; // closed to end the watch

bool Underway(uint64_t write) {
  return (write & 1) != 0;
}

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

// Its work is done by coming: the write it comes in ends.
void OnCut(int) {}

bool MakePipe(int ends[2]) {
  if (::pipe(ends) != 0) return false;
  for (int i = 0; i < 2; ++i) ::fcntl(ends[i], F_SETFD, FD_CLOEXEC);
  return true;
}

void MakeStopPipe() {
  if (gPipeRead.load() >= 0) return;
  int ends[2];
  if (!MakePipe(ends)) return;
  // Our own pipe, not a stream shared with anyone: a handler must never wait.
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  gPipeWrite.store(ends[1]);
  gPipeRead.store(ends[0]);
}

// Until the other end of ended is closed: once a stop signal came, a write
// seen underway for kPatienceMs is cut, again at each look while it lasts, for
// a signal that comes just before the write starts to wait interrupts nothing.
void Watch(UniqueFd ended) {
  LeaveSignalsToOthers();
  for (;;) {
    pollfd ends[] = {{gPipeRead.load(), POLLIN, 0}, {ended.Get(), POLLIN, 0}};
    if (::poll(ends, 2, -1) < 0 && errno != EINTR) return;
    if (ends[1].revents != 0) return;
    if (ends[0].revents != 0) break;
  }
  uint64_t seen = 0;
  auto since = std::chrono::steady_clock::now();
  for (;;) {
    pollfd end{ended.Get(), POLLIN, 0};
    const int ready = ::poll(&end, 1, static_cast<int>(kLook.count()));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
    const uint64_t write = gWrite.load();
    const auto now = std::chrono::steady_clock::now();
    if (!Underway(write)) continue;
    if (write != seen) {
      seen = write;
      since = now;
    } else if (now - since >= std::chrono::milliseconds(kPatienceMs)) {
      gCut.store(write);
      ::pthread_kill(gWriter, kCutSignal);
    }
  }
}

void StartWatch() {
  int ends[2];
  if (gPipeRead.load() < 0 || !MakePipe(ends)) return;
  UniqueFd ended(ends[0]);
  gWatchEnds = UniqueFd(ends[1]);
  try {
    gWatch = std::thread(Watch, std::move(ended));
  } catch (const std::system_error&) {
    // Without it, a write that a stream does not take past a stop still waits.
    gWatchEnds = UniqueFd();
  }
}

} // namespace

bool StopSignalCame() {
  return gReceived != 0;
}

int StopSignalFd() {
  return gPipeRead.load();
}

WatchedWrite::WatchedWrite() : write_(gWrite.load() + 1) {
  gWrite.store(write_);
}

WatchedWrite::~WatchedWrite() {
  gWrite.store(write_ + 1);
}

bool WatchedWrite::Cut() const {
  return gCut.load() == write_;
}

StopOnSignals::StopOnSignals(StopRequest& stop) {
  gStop.store(&stop);
  gWriter = ::pthread_self();
  MakeStopPipe();
  struct sigaction cut {};
  cut.sa_handler = OnCut;
  sigemptyset(&cut.sa_mask);
  // No SA_RESTART, here or below: a signal ends the wait it comes in, above
  // all a write to a pipe or terminal nobody reads, instead of going back in.
  cut.sa_flags = 0;
  sigaction(kCutSignal, &cut, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = 0;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
  StartWatch();
}

StopOnSignals::~StopOnSignals() {
  gStop.store(nullptr);
  gWatchEnds = UniqueFd();
  if (gWatch.joinable()) gWatch.join();
}

int StopOnSignals::Received() const {
  return gReceived;
}

} // namespace vorlo
