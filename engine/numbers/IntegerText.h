// Integers in log lines, names and messages: plain decimal digits, "-" for
// negatives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlo {

// The most characters an int64_t takes.
inline constexpr size_t kIntegerTextMax = 20;

// Writes the text to out (at least kIntegerTextMax bytes) and returns its length.
size_t IntegerTo(char* out, int64_t value);

void AppendInteger(std::u16string& text, int64_t value);

} // namespace vorlo
