// The one loop that copies lines on the calling thread: the whole input of a
// run in order, or the rest that a run in chunks leaves to be read line by
// line.
#pragma once

#include "platform/ByteSource.h"
#include "run/FixHost.h"
#include "run/StopRequest.h"
#include "run/lines/LineRules.h"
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

// What copying the lines found: the count of all lines up to the end, and
// what the whole text showed that they do not.
struct CopiedText {
  int32_t lines;
  TextCheck check;
};

// Reads the lines of source, which begins at from, hands each to work and
// writes what it gives, then reads source to its end. check holds what the
// text before from showed. work counts the translation lines and values of
// source.
CopiedText CopyLines(ByteSource& source, const TextPosition& from, LineWork& work,
                     const CopyTarget& target, const TextCheck& check = {});

} // namespace vorlo
