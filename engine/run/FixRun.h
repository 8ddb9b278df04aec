// One fix run: copies a ZTQ file to the first free numbered name beside it,
// snapping the stone positions of every translation line in a stones section.
#pragma once

#include "run/FixHost.h"
#include "run/Modes.h"

#include <cstdint>
#include <string_view>

namespace vorlo {

// What a run counted; both counts wrap at 32 bits.
struct RunCounts {
  int32_t lines;
  int32_t translationLines;
};

// Runs to the end or throws a vorlo::Error. The input is never changed and a
// failed run leaves no output behind.
RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host);

} // namespace vorlo
