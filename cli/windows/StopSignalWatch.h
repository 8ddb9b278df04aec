// How a write to a standard stream lets Ctrl-C cut it short, though the
// handler runs on a thread of its own (windows/StopOnSignals.cpp): from
// Ctrl-C on, a watch cancels the synchronous write that the thread which made
// StopOnSignals waits in, at once when the write began before Ctrl-C, and
// once it has waited a while when it began after.
#pragma once

namespace vorlo {

// Whether Ctrl-C or Ctrl-Break came.
bool StopSignalCame();

// Around each write to a standard stream, on the thread that made
// StopOnSignals; no other thread writes there.
class WatchedWrite {
public:
  WatchedWrite();
  ~WatchedWrite();
  WatchedWrite(const WatchedWrite&) = delete;
  WatchedWrite& operator=(const WatchedWrite&) = delete;

  // Whether Ctrl-C had come when the write began: cancelled, it was given
  // its while and the stream took nothing.
  bool AfterStop() const { return afterStop_; }

private:
  bool afterStop_;
};

} // namespace vorlo
