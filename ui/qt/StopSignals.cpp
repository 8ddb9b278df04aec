#include "StopSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace vorlo {

namespace {

// A handler may only store to lock-free atomics and to volatile sig_atomic_t.
static_assert(std::atomic<int>::is_always_lock_free);

volatile sig_atomic_t gReceived = 0;
std::atomic<int> gWake{-1};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signal) {
  // One that comes while the first is being dealt with is someone who will
  // not wait for the run to wind up. The handlers block one another, so the
  // first one is the one kept.
  if (gReceived != 0) ::_exit(128 + signal);
  gReceived = signal;
  // The program may be anywhere, errno in hand.
  const int saved = errno;
  const char wake = 0;
  [[maybe_unused]] const ssize_t written = ::write(gWake.load(), &wake, 1);
  errno = saved;
}

// Descriptors 0 to 2 are the standard streams even when closed: a pipe there
// would take what the program and Qt write to them.
UniqueFd AboveStandardStreams(int fd) {
  if (fd > 2) return UniqueFd(fd);
  const UniqueFd low(fd);
  return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
}

} // namespace

StopSignals::StopSignals(std::function<void()> close) : close_(std::move(close)) {
  int ends[2];
  if (::pipe(ends) != 0) return;
  readEnd_ = AboveStandardStreams(ends[0]);
  writeEnd_ = AboveStandardStreams(ends[1]);
  if (readEnd_.Get() < 0 || writeEnd_.Get() < 0) return;
  for (const int end : {readEnd_.Get(), writeEnd_.Get()}) ::fcntl(end, F_SETFD, FD_CLOEXEC);
  // Our own pipe: a handler must never wait.
  ::fcntl(writeEnd_.Get(), F_SETFL, ::fcntl(writeEnd_.Get(), F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(readEnd_.Get(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Woken(); });

  gReceived = 0;
  gWake.store(writeEnd_.Get());
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  // Nothing in the window waits for a signal to end a wait; Qt and the
  // libraries under it go back into theirs.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &earlier_[i]);
}

StopSignals::~StopSignals() {
  if (!notifier_) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &earlier_[i], nullptr);
  gWake.store(-1);
}

int StopSignals::Received() const {
  return gReceived;
}

// Only the first signal writes, so this comes once.
void StopSignals::Woken() {
  char wake[8];
  [[maybe_unused]] const ssize_t read = ::read(readEnd_.Get(), wake, sizeof wake);
  if (gReceived != 0) close_();
}

} // namespace vorlo
