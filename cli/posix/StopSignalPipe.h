// How a write to a standard stream learns of a stop signal even when it comes
// just before the write starts to wait: the handlers of StopOnSignals write a
// byte into a pipe, and the wait watches that pipe beside its stream.
#pragma once

namespace vorlo {

// Whether one of the signals StopOnSignals takes came.
bool StopSignalCame();

// The pipe's read end, readable from the first of those signals on; -1 until
// a StopOnSignals made it, or when the system had no pipe to give.
int StopSignalFd();

} // namespace vorlo
