#include "ParseDecimal.h"

#include "Errors.h"
#include "ScaleByPow10.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vorlo {

namespace {

// Digits are accumulated as m := m * 10; m := m + code; m := m - 48, each
// rounded. While every intermediate stays at or below 2^53 the three steps
// are exact, so an integer gives the same bits far faster; past that point
// the double steps take over with their rounding.
constexpr uint64_t kExactMax = ((uint64_t{1} << 53) - 57) / 10;

// Up to eight digit bytes pushed together keep every intermediate of the
// single pushes exact while the first of them starts at or below kEightMax.
constexpr uint64_t kEightMax = (kExactMax - 9999999) / 10000000;

constexpr uint64_t kPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

template <class Ch> bool IsDigit(Ch c) {
  return static_cast<unsigned>(c - Ch('0')) <= 9;
}

// Eight bytes with the first in the lowest place, whatever the byte order.
uint64_t LoadEight(const char* at) {
  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  return word;
}

// How many of the bytes, from the lowest place up, are digits before the
// first that is not. Adding 6 lifts 10 to 15 into the high half of a byte;
// a carry out of a byte can only come from one that is no digit itself.
int LeadingDigits(uint64_t word) {
  const uint64_t codes = word ^ 0x3030303030303030ULL;
  const uint64_t nonDigits = (codes | (codes + 0x0606060606060606ULL)) & 0xF0F0F0F0F0F0F0F0ULL;
  return nonDigits == 0 ? 8 : std::countr_zero(nonDigits) / 8;
}

// The value of eight digit bytes: pairs, then quadruples, then the whole,
// each step one multiplication over all lanes.
uint64_t EightDigitValue(uint64_t word) {
  word = ((word & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
  word = ((word & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  return ((word & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

struct Mantissa {
  uint64_t whole = 0;
  double m = 0.0;
  bool rounding = false;

  // Takes the digits from p on and returns where they end; the text starts
  // at begin.
  template <class Ch> const Ch* Append(const Ch* p, const Ch* begin, const Ch* end) {
    if (!rounding) {
      if constexpr (sizeof(Ch) == 1) {
        // Eight bytes at a time; near the end of a long enough text, the
        // last eight, shifted so that p comes first and nothing follows.
        while (whole <= kEightMax && p != end && (end - p >= 8 || end - begin >= 8)) {
          const auto left = end - p;
          const uint64_t word = left >= 8 ? LoadEight(p) : LoadEight(end - 8) >> (8 * (8 - left));
          const int count = LeadingDigits(word);
          if (count == 0) return p;
          // The digits moved to the highest places, zeros before them.
          whole = whole * kPow10[count] + EightDigitValue(word << (8 * (8 - count)));
          p += count;
          if (count < 8) return p;
        }
      }
      for (; p != end && IsDigit(*p); ++p) {
        if (whole > kExactMax) {
          m = static_cast<double>(whole);
          rounding = true;
          break;
        }
        whole = whole * 10 + static_cast<unsigned>(*p - Ch('0'));
      }
    }
    if (rounding) {
      for (; p != end && IsDigit(*p); ++p) {
        m = m * 10.0;
        m = m + static_cast<double>(static_cast<unsigned>(*p));
        m = m - 48.0;
      }
    }
    return p;
  }

  double Value() const { return rounding ? m : static_cast<double>(whole); }
};

constexpr int64_t kExponentCap = 1024;

} // namespace

template <class Ch>
bool TryParseDecimal(std::basic_string_view<Ch> text, const TFormatSettings& fs, double& out) {
  const Ch* p = text.data();
  const Ch* const end = p + text.size();
  // A NUL ends the text just as its real end does.
  auto ended = [&] { return p == end || *p == 0; };
  auto skipBlanks = [&] {
    while (p != end && *p == Ch(' ')) ++p;
  };

  skipBlanks();
  if (ended()) return false;
  bool negative = false;
  if (*p == Ch('+') || *p == Ch('-')) {
    negative = *p == Ch('-');
    ++p;
    if (ended()) return false;
  }

  Mantissa mantissa;
  p = mantissa.Append(p, text.data(), end);
  int64_t fractionDigits = 0;
  if (p != end && static_cast<char16_t>(*p) == fs.DecimalSeparator) {
    const Ch* const fraction = ++p;
    p = mantissa.Append(p, text.data(), end);
    fractionDigits = p - fraction;
  }

  int64_t exponent = 0;
  if (p != end && (*p == Ch('E') || *p == Ch('e'))) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == Ch('+') || *p == Ch('-'))) {
      negativeExponent = *p == Ch('-');
      ++p;
    }
    while (p != end && IsDigit(*p)) {
      const int64_t next = exponent * 10 + (*p++ - Ch('0'));
      exponent = next > kExponentCap ? kExponentCap : next;
    }
    if (negativeExponent) exponent = -exponent;
  }

  skipBlanks();
  if (!ended()) return false;

  const double m = mantissa.Value();
  const ScaledValue scaled = ScaleByPow10(m, exponent - fractionDigits);
  const double value = scaled.value * (negative ? -1.0 : 1.0);
  if (scaled.overflow || std::isinf(m)) return false;
  out = value;
  return true;
}

template bool TryParseDecimal<char>(std::string_view, const TFormatSettings&, double&);
template bool TryParseDecimal<char16_t>(std::u16string_view, const TFormatSettings&, double&);

double ParseDecimal(std::u16string_view text, const TFormatSettings& fs) {
  double value;
  if (!TryParseDecimal(text, fs, value)) throw EConvertError(text);
  return value;
}

} // namespace vorlo
