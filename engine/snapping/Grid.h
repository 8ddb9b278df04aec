// The grid one coordinate is snapped onto, and the arithmetic of the snap.
#pragma once

#include <cstdint>

namespace vorlo {

// The points k x step for every 32-bit k, step being 1 / divisor.
struct Grid {
  int32_t divisor; // 0 makes no grid: snapping onto it is a division by zero
  double step;
  double halfStep;
  // When divisor > 0 divides 1000, point k is the decimal k x scale /
  // 10^places, whose text can be written from k alone; places is -1 otherwise.
  int32_t places;
  int64_t scale;
};

// Never fails; a divisor of 0 fails where it is snapped onto.
Grid MakeGrid(int32_t divisor);

// Where a value goes: to grid point number point (value = point x step) when
// moved, otherwise nowhere (value = the original).
struct Snap {
  double value;
  bool moved;
  int32_t point;
};

// The nearest grid point when original lies strictly closer than half a step
// to it, otherwise original itself. Throws DivisionByZero for a divisor of 0,
// FloatOverflow when divisor x original overflows and InvalidOperation when
// it cannot be rounded to 64 bits.
Snap SnapToGrid(double original, const Grid& grid);

} // namespace vorlo
