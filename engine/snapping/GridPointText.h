// The text of a point of a decimal grid (a step of 1/divisor where the divisor
// divides 1000), written from the point's number: exactly what FormatDecimal
// writes for the point's double, without generating its digits.
#pragma once

#include "numbers/NumberFormat.h"
#include "snapping/Grid.h"

#include <cstddef>
#include <cstdint>

namespace vorlo {

// Writes the text of point x grid.step to out (at least kFormatDecimalMax
// bytes, of which more than the text may be written) and returns its length.
// grid.places must not be negative.
size_t GridPointTo(char* out, int32_t point, const Grid& grid, const NumberFormat& format);

} // namespace vorlo
