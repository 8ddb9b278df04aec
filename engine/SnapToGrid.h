// The arithmetic of snapping one coordinate: which grid point a value moves to.
#pragma once

#include <cstdint>

namespace vorlo {

struct Grid {
  int32_t dv; // divisor: the step is 1/dv
  double st;  // step
  double hs;  // half step
  // When dv > 0 divides 1000, point k is the decimal k x scale / 10^places;
  // places is -1 otherwise.
  int32_t places;
  int64_t scale;
};

// Where a value goes: to grid point number point (nv = point x st) when moved,
// otherwise nowhere (nv = ov).
struct Snap {
  double nv;
  bool moved;
  int32_t point;
};

// Throws EZeroDivide for a divisor of 0.
Grid MakeGrid(int32_t dv);

// The value written back for ov: the nearest grid point when ov lies strictly
// closer than half a step to it, otherwise ov itself. Throws EOverflow when
// dv x ov overflows and EInvalidOp when it cannot be rounded to 64 bits.
Snap SnapToPoint(double ov, const Grid& grid);

inline double SnapToGrid(double ov, const Grid& grid) {
  return SnapToPoint(ov, grid).nv;
}

} // namespace vorlo
