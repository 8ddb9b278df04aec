#include "numbers/ParseDecimal.h"

#include "base/Errors.h"
#include "numbers/ScaleByPow10.h"

#include <cmath>
#include <cstdint>

namespace vorlo {

namespace {

// Digits are accumulated as m := m * 10; m := m + code; m := m - 48, each
// rounded. While every intermediate stays at or below 2^53 the three steps
// are exact, so an integer gives the same bits far faster; past that point
// the double steps take over with their rounding. From kExactMax, times ten
// plus the code of '9' (57), the middle step still stays within 2^53.
constexpr uint64_t kExactMax = ((uint64_t{1} << 53) - '9') / 10;
static_assert('9' == 57);

// Eight digit bytes pushed together keep every intermediate of the single
// pushes exact while the last of them starts at or below kExactMax.
constexpr uint64_t kEightMax = (kExactMax - 9999999) / 10000000;

template <class Ch> bool IsDigit(Ch c) {
  return static_cast<unsigned>(c - Ch('0')) <= 9;
}

// Eight bytes with the first in the lowest place, whatever the byte order.
uint64_t LoadEight(const char* at) {
  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  return word;
}

bool AllDigits(uint64_t word) {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL;
  return ((word & kHigh) | (((word + 0x0606060606060606ULL) & kHigh) >> 4)) ==
         0x3333333333333333ULL;
}

// The value of eight digit bytes: pairs, then quadruples, then the whole,
// each step one multiplication over all lanes. Multiplying a lane that holds
// the first part low and the second high by (weight << width) + 1 leaves
// first x weight + second in its high half.
uint64_t EightDigitValue(uint64_t word) {
  word = ((word & 0x0F0F0F0F0F0F0F0FULL) * ((10 << 8) + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FFULL) * ((100 << 16) + 1)) >> 16;
  return ((word & 0x0000FFFF0000FFFFULL) * ((uint64_t{10000} << 32) + 1)) >> 32;
}

struct Mantissa {
  uint64_t whole = 0;
  double m = 0.0;
  bool rounding = false;

  // Takes the digits from p on and returns where they end.
  template <class Ch> const Ch* Append(const Ch* p, const Ch* end) {
    if (!rounding) {
      if constexpr (sizeof(Ch) == 1) {
        while (end - p >= 8 && whole <= kEightMax) {
          const uint64_t word = LoadEight(p);
          if (!AllDigits(word)) break;
          whole = whole * 100000000 + EightDigitValue(word);
          p += 8;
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

// Exponents saturate here instead of growing without bound. A text with
// enough fraction digits brings even a saturated exponent back into range,
// so the cap decides what such a text reads as: 0.(724 zeros)1E1025 reads
// as 1E299.
constexpr int64_t kExponentCap = 1024;

} // namespace

template <class Ch>
bool TryParseDecimal(std::basic_string_view<Ch> text, const NumberFormat& format, double& out) {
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
  p = mantissa.Append(p, end);
  int64_t fractionDigits = 0;
  if (p != end && *p == Ch(format.decimalSeparator)) {
    const Ch* const fraction = ++p;
    p = mantissa.Append(p, end);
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

template bool TryParseDecimal<char>(std::string_view, const NumberFormat&, double&);
template bool TryParseDecimal<char16_t>(std::u16string_view, const NumberFormat&, double&);

double ParseDecimal(std::u16string_view text, const NumberFormat& format) {
  double value;
  if (!TryParseDecimal(text, format, value)) throw ConversionError(text);
  return value;
}

} // namespace vorlo
