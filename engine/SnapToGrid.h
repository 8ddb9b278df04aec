// The arithmetic of snapping one coordinate: which grid point a value moves to.
#pragma once

#include <cstdint>

namespace vorlo {

struct Grid {
  int32_t dv; // divisor: the step is 1/dv
  double st;  // step
  double hs;  // half step
};

// Throws EZeroDivide for a divisor of 0.
Grid MakeGrid(int32_t dv);

// The value written back for ov: the nearest grid point when ov lies strictly
// closer than half a step to it, otherwise ov itself. Throws EOverflow when
// dv x ov overflows and EInvalidOp when it cannot be rounded to 64 bits.
double SnapToGrid(double ov, const Grid& grid);

} // namespace vorlo
