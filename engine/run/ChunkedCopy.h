// The lines of a run in chunks, fixed on worker threads and written and
// logged on the calling thread in file order: the bytes, log, counts and
// error that copying them in order gives.
#pragma once

#include "platform/ByteSource.h"
#include "run/FixHost.h"
#include "run/FixRun.h"
#include "run/Modes.h"
#include "run/OutputFile.h"
#include "run/ProgressPacer.h"

#include <cstddef>

namespace vorlo {

// As CopyLinesInOrder from the input's start, with up to workers threads and
// chunks of chunkSize bytes. Input that the reading rules must see line by
// line (a 0x1A, a line longer than a chunk, no LF at all) is copied in order
// from the chunk it is in.
RunCounts CopyLinesInChunks(ByteSource& input, const Mode& mode, const CodePage& codePage,
                            OutputFile* output, FixHost& host, ProgressPacer& pacer,
                            unsigned workers, size_t chunkSize);

} // namespace vorlo
