// The text of a point of a decimal grid (a step of 1/dv where dv divides
// 1000), written from the point's number: exactly what FormatDecimal writes
// for the point's double, without generating its digits.
#pragma once

#include "FormatSettings.h"
#include "SnapToGrid.h"

#include <cstddef>
#include <cstdint>

namespace vorlo {

// Writes the text of point x grid.st in bytes and in UTF-16 (each buffer at
// least kFormatDecimalMax long), since a line and its log want both, and
// returns its length. grid.places must not be negative.
size_t GridPointTo(char* bytes, char16_t* units, int32_t point, const Grid& grid,
                   const TFormatSettings& fs);

} // namespace vorlo
