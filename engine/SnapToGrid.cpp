#include "SnapToGrid.h"

#include "Errors.h"
#include "RoundToInt.h"

#include <cmath>

namespace vorlo {

Grid MakeGrid(int32_t dv) {
  if (dv == 0) throw EZeroDivide();
  const double st = 1.0 / static_cast<double>(dv);
  Grid grid{dv, st, st / 2.0, -1, 0};
  for (int32_t places = 0, power = 1; places <= 3 && dv > 0; ++places, power *= 10) {
    if (power % dv == 0) {
      grid.places = places;
      grid.scale = power / dv;
      break;
    }
  }
  return grid;
}

Snap SnapToPoint(double ov, const Grid& grid) {
  const double st = grid.st;
  const double hs = grid.hs;
  double product = static_cast<double>(grid.dv) * ov;
  if (std::isinf(product)) throw EOverflow();
  product = product / 1.0;
  // Only the low 32 bits of the grid index count, and its neighbours wrap.
  const auto gi32 = static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt(product)));
  const auto gi = static_cast<double>(static_cast<int32_t>(gi32));
  const auto above = static_cast<double>(static_cast<int32_t>(gi32 + 1u));
  const auto below = static_cast<double>(static_cast<int32_t>(gi32 - 1u));

  const double gp = gi * st;
  const double dev = ov - gp;
  const double fdev = ov > 0.0 ? above * st - ov : below * st - ov;

  // Later rules override earlier ones; every comparison is strict, so a value
  // on the grid or midway between two points keeps its own bits.
  uint32_t point = gi32;
  bool moved = false;
  if (dev > 0.0 && hs > dev) {
    point = gi32;
    moved = true;
  }
  if (fdev > 0.0 && hs > fdev) {
    point = gi32 + 1u;
    moved = true;
  }
  if (dev < 0.0 && dev > (0.0 - hs)) {
    point = gi32;
    moved = true;
  }
  if (fdev < 0.0 && fdev > (0.0 - hs)) {
    point = gi32 - 1u;
    moved = true;
  }
  // gi, above and below are each their point's index as a double.
  const auto index = static_cast<int32_t>(point);
  return {moved ? static_cast<double>(index) * st : ov, moved, index};
}

} // namespace vorlo
