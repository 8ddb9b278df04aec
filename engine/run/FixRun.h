// One fix run: copies a ZTQ file to the first free numbered name beside it,
// snapping the stone positions of every translation line in a stones section.
#pragma once

#include "run/FixHost.h"
#include "run/Modes.h"
#include "run/RunCounts.h"
#include "run/StopRequest.h"

#include <string_view>

namespace vorlo {

// Fix writes the output; Check only counts what would change, choosing and
// writing no output at all.
enum class RunKind { Fix, Check };

struct RunOptions {
  RunKind kind = RunKind::Fix;
  // Threads that fix lines, the calling thread writing what they give in
  // file order: 0 for one per core; 1 handles every line on the calling
  // thread. Inputs of fewer than sixteen chunks run there whatever the number.
  unsigned jobs = 0;
};

// Runs to the end or throws a vorlo::Error; Cancelled once stop is made. The
// input is never changed and a failed run leaves no output behind. Whatever
// the options, the output, the log, the counts and the error are the same.
RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host,
                 const StopRequest& stop, const RunOptions& options = {});

} // namespace vorlo
