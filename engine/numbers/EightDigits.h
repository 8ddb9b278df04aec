// Eight decimal digits at once: the digit generation shared by the number
// writers, in parallel lanes of one 64-bit word.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vorlo {

// The eight decimal digits of v < 10^8 as one byte each, the first digit in
// the lowest byte: the halves, quarters and single digits are split in
// parallel lanes by multiplying with reciprocals exact over their ranges:
// 10486 = ceil(2^20 / 100) divides any lane below 10^4 by 100, and
// 103 = ceil(2^10 / 10) any lane below 100 by 10.
inline uint64_t EightDigits(uint32_t v) {
  const uint64_t halves = v / 10000 | (uint64_t{v % 10000} << 32);
  const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
  const uint64_t quarters = hundreds | ((halves - 100 * hundreds) << 16);
  const uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;
  return tens | ((quarters - 10 * tens) << 8);
}

// Writes the eight digits as text, the first at at: on a little-endian
// machine as whole words, never a byte at a time.
inline void PutEight(char* at, uint64_t digits) {
  const uint64_t text = digits + 0x3030303030303030ULL; // '0' added to every byte
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &text, sizeof text);
  } else {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>(text >> (8 * i));
  }
}

} // namespace vorlo
