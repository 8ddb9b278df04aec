// What each thread the engine starts does first.
#pragma once

namespace vorlo {

// Leaves the process's signals (SIGINT from a terminal, SIGTERM from kill) to
// the threads that were there before: a signal taken by a worker would not
// interrupt the write that keeps the main thread waiting. Signals a thread
// brings on itself, a fault or a write past a limit, still reach it. Nothing
// on Windows, whose Ctrl-C comes on a thread of its own.
void LeaveSignalsToOthers();

} // namespace vorlo
