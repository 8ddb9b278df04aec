// The first look at a chunk of a run's input, taken in file order before any
// worker fixes it: how many lines it holds, and whether its lines leave the
// run in a stones section. That is all that the lines of the next chunk need
// to know of the lines before them.
#pragma once

#include "run/LineBuffer.h"

#include <cstdint>
#include <string_view>

namespace vorlo {

struct ChunkScan {
  uint32_t lines;
  bool inStonesAfter;
};

// bytes: whole lines, each ending in LF but for the input's last line, and no
// 0x1A; inStones: whether their first line begins in a stones section. spare
// holds a line's text where CRs have to go from it.
ChunkScan ScanChunk(std::string_view bytes, bool inStones, LineBuffer& spare);

} // namespace vorlo
