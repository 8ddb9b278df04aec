// What a fix run counted.
#pragma once

#include <cstdint>

namespace vorlo {

// The line counts wrap at 32 bits, as the log shows them.
struct RunCounts {
  int32_t lines;
  int32_t translationLines;
  uint64_t changedValues; // attribute texts the output has differently
};

} // namespace vorlo
