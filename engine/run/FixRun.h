// One fix run: copies a ZTQ file to the first free numbered name beside it,
// snapping the stone positions of every translation line in a stones section.
#pragma once

#include "base/CodePage.h"
#include "run/FixHost.h"
#include "run/Modes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlo {

// What a run counted; the line counts wrap at 32 bits.
struct RunCounts {
  int32_t lines;
  int32_t translationLines;
  uint64_t changedValues; // attribute texts the output has differently
};

// Fix writes the output; Check only counts what would change, choosing and
// writing no output at all.
enum class RunKind { Fix, Check };

struct RunOptions {
  RunKind kind = RunKind::Fix;
  // Threads that fix lines, the calling thread writing what they give in
  // file order: 0 for one per core; 1 handles every line on the calling
  // thread. Inputs of fewer than sixteen chunks run there whatever the number.
  unsigned jobs = 0;
  // For tests, the bytes of input in a chunk (0: the engine's own size), so
  // that small files are cut into many chunks.
  size_t chunkSize = 0;
  // For tests, the code page of both files in place of the system's.
  const CodePage* codePage = nullptr;
};

// Runs to the end or throws a vorlo::Error. The input is never changed and a
// failed run leaves no output behind. Whatever the options, the output, the
// log, the counts and the error are the same.
RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host,
                 const RunOptions& options = {});

} // namespace vorlo
