// The line loop's form of FixValue: the same snapping on a line held in the
// system code page, rewritten in place without allocating.
#pragma once

#include "FixHost.h"
#include "FormatSettings.h"
#include "SnapToGrid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlo {

// What the searches in one line have learned for the next search in it: the
// byte pair first, second starts nowhere before from (npos: nowhere at all).
// m41, m42 and m43 share their first two bytes, so the second and third
// searches start where the first found them rather than at the line's start.
struct LineSearch {
  char first = 0;
  char second = 0;
  size_t from = 0;
};

// Gives exactly the bytes and log of FixValue with grid.dv on the decoded
// line, and throws the same errors; the grid is made once by the caller, as
// MakeGrid(dv) would be at the start of FixValue. scratch is reused between
// calls; search is carried from one call to the next for the same line and
// starts afresh for every line.
void FixValueInPlace(std::string& line, std::string_view name, const Grid& grid,
                     const TFormatSettings& fs, FixHost& host, std::string& scratch,
                     LineSearch& search);

} // namespace vorlo
