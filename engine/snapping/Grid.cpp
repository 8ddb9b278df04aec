#include "snapping/Grid.h"

#include "base/Errors.h"
#include "numbers/RoundToInt.h"

#include <cmath>

namespace vorlo {

Grid MakeGrid(int32_t divisor) {
  const double step = divisor != 0 ? 1.0 / static_cast<double>(divisor) : 0.0;
  Grid grid{divisor, step, step / 2.0, -1, 0};
  for (int32_t places = 0, power = 1; places <= 3 && divisor > 0; ++places, power *= 10) {
    if (power % divisor == 0) {
      grid.places = places;
      grid.scale = power / divisor;
      break;
    }
  }
  return grid;
}

Snap SnapToGrid(double original, const Grid& grid) {
  if (grid.divisor == 0) throw DivisionByZero();
  const double step = grid.step;
  const double halfStep = grid.halfStep;
  const double product = static_cast<double>(grid.divisor) * original;
  if (std::isinf(product)) throw FloatOverflow();
  // Only the low 32 bits of the grid index count, and its neighbours wrap.
  const auto index = static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt(product)));
  const auto nearest = static_cast<double>(static_cast<int32_t>(index));
  const auto above = static_cast<double>(static_cast<int32_t>(index + 1u));
  const auto below = static_cast<double>(static_cast<int32_t>(index - 1u));

  // The deviation from the nearest point, and the signed distance to the next
  // point on the side away from zero.
  const double deviation = original - nearest * step;
  const double farDeviation = original > 0.0 ? above * step - original : below * step - original;

  // Later rules override earlier ones; every comparison is strict, so a value
  // on the grid or midway between two points keeps its own bits.
  uint32_t point = index;
  bool moved = false;
  if (deviation > 0.0 && halfStep > deviation) {
    point = index;
    moved = true;
  }
  if (farDeviation > 0.0 && halfStep > farDeviation) {
    point = index + 1u;
    moved = true;
  }
  if (deviation < 0.0 && deviation > (0.0 - halfStep)) {
    point = index;
    moved = true;
  }
  if (farDeviation < 0.0 && farDeviation > (0.0 - halfStep)) {
    point = index - 1u;
    moved = true;
  }
  // nearest, above and below are each their point's number as a double.
  const auto number = static_cast<int32_t>(point);
  return {moved ? static_cast<double>(number) * step : original, moved, number};
}

} // namespace vorlo
