// The line counts of a run are 32 bits wide and wrap instead of overflowing.
#pragma once

#include <cstdint>

namespace vorlo {

inline int32_t AddWrapping(int32_t count, uint32_t more) {
  return static_cast<int32_t>(static_cast<uint32_t>(count) + more);
}

} // namespace vorlo
