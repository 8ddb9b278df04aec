// The one loop that copies lines on the calling thread: the whole input of a
// run in order, or the rest that a run in chunks leaves to be read line by
// line.
#pragma once

#include "platform/ByteSource.h"
#include "run/FixHost.h"
#include "run/StopRequest.h"
#include "run/lines/LineWork.h"
#include "run/lines/ProgressPacer.h"
#include "run/lines/TextPosition.h"
#include "run/output/OutputFile.h"

#include <cstdint>

namespace vorlo {

// Where the lines of a run go, and what it answers to while copying them.
struct CopyTarget {
  OutputFile* output; // none in a check
  FixHost& host;
  const StopRequest& stop;
  ProgressPacer& pacer;
};

// Reads the lines of source, which begins at from, hands each to work and
// writes what it gives; then throws InputRefused for what reading them lost
// or joined. Returns the count of all lines up to the end; work counts the
// translation lines and values of source.
int32_t CopyLines(ByteSource& source, const TextPosition& from, LineWork& work,
                  const CopyTarget& target);

} // namespace vorlo
