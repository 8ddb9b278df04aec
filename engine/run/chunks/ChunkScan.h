// The first look at a chunk of a run's input, taken in file order before any
// worker fixes it: how many lines it holds, and whether its lines leave the
// run in a stones section. That is all that the lines of the next chunk need
// to know of the lines before them. On the way it notes where the lines end,
// so the worker need not look for their LFs again.
#pragma once

#include "run/lines/LineBuffer.h"
#include "run/lines/LineRules.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorlo {

struct ChunkScan {
  uint32_t lines;
  bool inStonesAfter;
  size_t lineFeedsNoted; // how many of lineFeeds hold an LF's offset
  TextCheck check;       // what the bytes show, up to their last byte
};

// bytes: whole lines, each ending in LF but for the input's last line, and no
// 0x1A, fewer than 4 GiB, the first right after an LF or at the text's start; inStones: whether
// their first line begins in a stones section. lineFeeds gets the offsets of the first LFs, as many
// as it holds. spare holds a line's text where CRs have to go from it.
ChunkScan ScanChunk(std::string_view bytes, bool inStones, std::span<uint32_t> lineFeeds,
                    LineBuffer& spare);

} // namespace vorlo
