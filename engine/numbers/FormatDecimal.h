// Writing a double as decimal text with at most 15 significant digits, in
// fixed notation from 0.0001 up to 10^15 and scientific notation outside.
#pragma once

#include "numbers/NumberFormat.h"

#include <cstddef>
#include <string>

namespace vorlo {

// The room FormatDecimalTo writes in: its fixed-length copies reach the last
// of these places, although the text itself is at most 24 long
// ("-1.23456789012345E-308").
inline constexpr size_t kFormatDecimalMax = 32;

// Writes the text to out (at least kFormatDecimalMax bytes, all of which may
// be written) and returns its length. Never fails: infinities give "INF" or
// "-INF", a NaN gives "NAN". The text is ASCII.
size_t FormatDecimalTo(char* out, double value, const NumberFormat& format);

std::u16string FormatDecimal(double value, const NumberFormat& format);

} // namespace vorlo
