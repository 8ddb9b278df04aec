#include "StopOnSignals.h"

#include "windows/StopSignalWatch.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <utility>
#include <windows.h>

namespace vorlo {

namespace {

// A write that began after Ctrl-C and is still underway at two looks this
// far apart is cut: each stream costs at most twice this, and both together
// stay well within a second.
constexpr DWORD kLookEveryMs = 100;

std::atomic<int> gReceived{0};
// The watched thread's writes: twice their count, plus one while one is
// underway, so that the watch tells one write from the next.
std::atomic<uint64_t> gWrite{0};

// The handler runs on a thread of its own, and may come while StopOnSignals
// is being destroyed: it holds the lock while it makes the request and
// starts the watch, and the destructor takes it before letting them go.
SRWLOCK gLock = SRWLOCK_INIT;
StopRequest* gStop = nullptr;
HANDLE gWatch = nullptr; // the thread that watches the writes after Ctrl-C
// Made and let go by the thread that makes and destroys StopOnSignals, and
// used by the watch in between.
HANDLE gWriter = nullptr; // that thread, the one that writes
HANDLE gEnded = nullptr;  // set once StopOnSignals is being destroyed

class Locked {
public:
  Locked() { ::AcquireSRWLockExclusive(&gLock); }
  ~Locked() { ::ReleaseSRWLockExclusive(&gLock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

bool Underway(uint64_t write) {
  return (write & 1) != 0;
}

// Until StopOnSignals is destroyed.
DWORD WINAPI WatchWrites(void*) {
  // The write underway when Ctrl-C came ends now. Cancelling finds nothing
  // while the thread is still on its way into the write, so it is tried
  // again until that write is over.
  const uint64_t cut = gWrite.load();
  while (Underway(cut) && gWrite.load() == cut) {
    ::CancelSynchronousIo(gWriter);
    if (::WaitForSingleObject(gEnded, 1) != WAIT_TIMEOUT) return 0;
  }
  uint64_t seen = 0;
  while (::WaitForSingleObject(gEnded, kLookEveryMs) == WAIT_TIMEOUT) {
    const uint64_t write = gWrite.load();
    if (Underway(write) && write == seen) ::CancelSynchronousIo(gWriter);
    seen = write;
  }
  return 0;
}

// Called on a thread of its own. Ctrl-C and Ctrl-Break count as SIGINT,
// which is what the exit status tells; closing the console or ending the
// session is left to the system.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  // One that comes while the first is being dealt with is someone who will
  // not wait for the run to wind up.
  if (!gReceived.compare_exchange_strong(none, SIGINT)) {
    ::TerminateProcess(::GetCurrentProcess(), 128 + SIGINT);
  }
  const Locked locked;
  if (gStop == nullptr) return TRUE;
  gStop->Make();
  // Not on this thread: the handlers of one process run one at a time (on
  // Wine, under a lock), and the next Ctrl-C must get through.
  gWatch = ::CreateThread(nullptr, 0, WatchWrites, nullptr, 0, nullptr);
  if (gWatch == nullptr) ::CancelSynchronousIo(gWriter);
  return TRUE;
}

} // namespace

bool StopSignalCame() {
  return gReceived.load() != 0;
}

WatchedWrite::WatchedWrite() {
  gWrite.store(gWrite.load() + 1);
  afterStop_ = gReceived.load() != 0;
}

WatchedWrite::~WatchedWrite() {
  gWrite.store(gWrite.load() + 1);
}

StopOnSignals::StopOnSignals(StopRequest& stop) {
  // CancelSynchronousIo needs the right to end the thread.
  gWriter = ::OpenThread(THREAD_TERMINATE, FALSE, ::GetCurrentThreadId());
  gEnded = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    const Locked locked;
    gStop = &stop;
  }
  // A process started in a new process group ignores Ctrl-C until it asks.
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

StopOnSignals::~StopOnSignals() {
  HANDLE watch = nullptr;
  {
    const Locked locked;
    gStop = nullptr;
    watch = std::exchange(gWatch, nullptr);
  }
  ::SetEvent(gEnded);
  if (watch != nullptr) {
    ::WaitForSingleObject(watch, INFINITE);
    ::CloseHandle(watch);
  }
  ::CloseHandle(gWriter);
  ::CloseHandle(gEnded);
  gWriter = nullptr;
  gEnded = nullptr;
}

int StopOnSignals::Received() const {
  return gReceived.load();
}

} // namespace vorlo
