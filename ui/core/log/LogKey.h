// The keys the log answers, as each face reports them, and what a key asks
// of the face in turn.
#pragma once

namespace vorlo {

enum class LogKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, A, C };

enum class LogKeyOutcome {
  Ignored, // not the log's: the face's own handling takes it
  Handled, // the caret, the selection or the view moved
  Copy,    // the face puts the selection on its clipboard
};

} // namespace vorlo
