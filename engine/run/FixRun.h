// One fix run: copies a ZTQ file to the first free numbered name beside it,
// snapping the stone positions of every translation line in a stones section.
#pragma once

#include "base/CodePage.h"
#include "run/FixHost.h"
#include "run/Modes.h"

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
  // For tests, the code page of both files in place of the system's.
  const CodePage* codePage = nullptr;
};

// Runs to the end or throws a vorlo::Error. The input is never changed and a
// failed run leaves no output behind. Tests choose the code page.
RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host,
                 const RunOptions& options = {});

} // namespace vorlo
