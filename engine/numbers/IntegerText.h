// Integers in log lines, names and messages: plain decimal digits, "-" for
// negatives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlo {

// The most characters an int64_t takes.
inline constexpr size_t kIntegerTextMax = 20;

// The room a magnitude below 10^8 takes: a sign and eight digit places,
// which are written at once whatever the length.
inline constexpr size_t kSmallIntegerRoom = 1 + 8;

// Writes the text to out (at least kIntegerTextMax bytes, or kSmallIntegerRoom
// for magnitudes below 10^8) and returns its length.
size_t IntegerTo(char* out, int64_t value);

void AppendInteger(std::u16string& text, int64_t value);

} // namespace vorlo
