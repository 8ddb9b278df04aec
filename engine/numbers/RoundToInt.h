// Rounding a double to the nearest 64-bit integer, ties to even.
#pragma once

#include <cstdint>

namespace vorlo {

// Throws InvalidOperation for a NaN, an infinity or a magnitude of 2^63 or more
// (-2^63 itself is allowed).
int64_t RoundToInt(double x);

} // namespace vorlo
