// The lines of a run in chunks, fixed on worker threads and written and
// logged on the calling thread in file order: the bytes, log, counts and
// error that copying them in order gives.
#pragma once

#include "base/CodePage.h"
#include "platform/ByteSource.h"
#include "run/Modes.h"
#include "run/RunCounts.h"
#include "run/lines/LineCopy.h"

#include <cstddef>

namespace vorlo {

// What copying a run's lines found: its counts, and what the whole text
// showed beside its lines.
struct CopiedRun {
  RunCounts counts;
  TextCheck check;
};

// As CopyLines from the input's start, with up to workers threads and chunks
// of chunkSize bytes. Input that the reading rules must see line by line (a
// 0x1A, a line longer than a chunk, no LF at all) is copied in order from
// the chunk it is in.
CopiedRun CopyLinesInChunks(ByteSource& input, const Mode& mode, const CodePage& codePage,
                            const CopyTarget& target, unsigned workers, size_t chunkSize);

} // namespace vorlo
