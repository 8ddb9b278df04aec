/*
 * Turns a float into decimal text with exact integer arithmetic, so that the one rounding is at
 * the 17th digit. The bits are split into mantissa and power of two, rebuilt as a decimal integer
 * with a count of decimals, then rounded, trimmed and given a point.
 */
#include "FloatText.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

namespace {

__extension__ typedef unsigned __int128 u128; // 2^24 * 5^44 still fits

std::string Digits(u128 n) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  return digits;
}

} // namespace

std::string FloatText(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  // Minus zero loses its sign here.
  if (biased == 0) return "0";
  const uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
  const int exponent = biased - 150; // value = mantissa * 2^exponent
  if (exponent < -44 || exponent > 40) throw std::out_of_range("FloatText: magnitude");

  // The exact value as an integer and a count of decimals: m * 2^-k = m * 5^k / 10^k.
  u128 exact = mantissa;
  int decimals = 0;
  if (exponent >= 0) {
    exact <<= exponent;
  } else {
    for (decimals = 0; decimals < -exponent; ++decimals) exact *= 5;
  }
  std::string digits = Digits(exact);
  int point = static_cast<int>(digits.size()) - decimals; // digits before the point

  if (digits.size() > 17) {
    // 12.4f has the digits 1239999961853027343750: the 18th is 4, so the first 17 stay. A 5 goes
    // up.
    const bool up = digits[17] >= '5';
    digits.resize(17);
    for (size_t i = digits.size(); up && i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) {
        // Seventeen nines carry out to a 1 and zeros, so the point moves one place right.
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++point;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = negative ? "-" : "";
  // 0.03125 has the digits 3125 and point -1, so one zero goes in after the point.
  if (point <= 0) {
    text += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    text += digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<size_t>(point)) + "." +
            digits.substr(static_cast<size_t>(point));
  }
  return text;
}
