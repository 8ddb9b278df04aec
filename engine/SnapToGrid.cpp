#include "SnapToGrid.h"

#include "Errors.h"
#include "RoundToInt.h"

#include <cmath>

namespace vorlo {

Grid MakeGrid(int32_t dv) {
  if (dv == 0) throw EZeroDivide();
  const double st = 1.0 / static_cast<double>(dv);
  return {dv, st, st / 2.0};
}

double SnapToGrid(double ov, const Grid& grid) {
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
  double nv = ov;
  if (dev > 0.0 && hs > dev) nv = gi * st;
  if (fdev > 0.0 && hs > fdev) nv = above * st;
  if (dev < 0.0 && dev > (0.0 - hs)) nv = gi * st;
  if (fdev < 0.0 && fdev > (0.0 - hs)) nv = below * st;
  return nv;
}

} // namespace vorlo
