// The text of a point of a decimal grid (a step of 1/dv where dv divides
// 1000), written from the point's number: exactly what FormatDecimal writes
// for the point's double, without generating its digits.
#pragma once

#include "FormatSettings.h"
#include "SnapToGrid.h"

#include <cstddef>
#include <cstdint>

namespace vorlo {

// Writes the text of point x grid.st to out (at least kFormatDecimalMax
// units) and returns its length. grid.places must not be negative.
template <class Ch>
size_t GridPointTo(Ch* out, int32_t point, const Grid& grid, const TFormatSettings& fs);

} // namespace vorlo
