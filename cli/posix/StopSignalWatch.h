// How a write to a standard stream ends soon after a stop signal whatever its
// reader does (posix/StopOnSignals.cpp): the handlers write a byte into a
// pipe, which a wait for the stream watches beside it; and from the signal on,
// a watch cuts a write that is still underway after kPatienceMs, by a signal
// of its own to the thread that writes. A terminal may take part of a write
// and wait on the rest although poll found it writable.
#pragma once

#include <cstdint>

namespace vorlo {

// After a stop signal, how long a stream may take nothing before it is given
// up: both streams together still let the program end within a second.
constexpr int kPatienceMs = 250;

// Whether one of the signals StopOnSignals takes came.
bool StopSignalCame();

// The pipe's read end, readable from the first of those signals on; -1 until
// a StopOnSignals made it, or when the system had no pipe to give.
int StopSignalFd();

// Around each write to a standard stream, on the thread that made
// StopOnSignals; no other thread writes there.
class WatchedWrite {
public:
  WatchedWrite();
  ~WatchedWrite();
  WatchedWrite(const WatchedWrite&) = delete;
  WatchedWrite& operator=(const WatchedWrite&) = delete;

  // Whether the watch cut the write: the stream took nothing for kPatienceMs
  // after a stop signal, and is to get nothing more.
  bool Cut() const;

private:
  uint64_t write_;
};

} // namespace vorlo
