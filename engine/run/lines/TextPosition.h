// Where a part of a run's input begins, with what its lines need to know of
// the lines before them.
#pragma once

#include <cstdint>

namespace vorlo {

struct TextPosition {
  uint64_t offset = 0;   // bytes of the input before them; past 0, right after an LF
  int32_t lines = 0;     // lines before them
  bool inStones = false; // whether their first line begins in a stones section
};

} // namespace vorlo
