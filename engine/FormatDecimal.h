// Writing a double as decimal text with at most 15 significant digits, in
// fixed notation from 0.0001 up to 10^15 and scientific notation outside.
#pragma once

#include "FormatSettings.h"

#include <cstddef>
#include <string>

namespace vorlo {

// Longest text FormatDecimal can produce, with room to spare.
inline constexpr size_t kFormatDecimalMax = 32;

// Writes the text to out (at least kFormatDecimalMax units) and returns its
// length. Never fails: infinities give "INF" or "-INF", a NaN gives "NAN".
template <class Ch> size_t FormatDecimalTo(Ch* out, double value, const TFormatSettings& fs);

std::u16string FormatDecimal(double value, const TFormatSettings& fs);

} // namespace vorlo
