// Doubles as bit patterns for tests, so that a result one unit off is visible.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ios>
#include <sstream>
#include <string>

namespace vorlo::testing {

inline double FromBits(uint64_t bits) {
  return std::bit_cast<double>(bits);
}
inline uint64_t BitsOf(double value) {
  return std::bit_cast<uint64_t>(value);
}

// "0x1.8p+3 (4028000000000000)": exact value and pattern for failure messages.
inline std::string Describe(double value) {
  std::ostringstream out;
  char bits[20];
  std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(BitsOf(value)));
  out << std::hexfloat << value << " (" << bits << ')';
  return out.str();
}

} // namespace vorlo::testing
