#include "numbers/FormatDecimal.h"

#include "numbers/EightDigits.h"
#include "numbers/IntegerText.h"
#include "numbers/ScaleByPow10.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vorlo {

namespace {

constexpr uint64_t kPow10_14 = 100000000000000ULL;
constexpr uint64_t kPow10_15 = 1000000000000000ULL;

// Digits are laid out in fixed-length copies of this many places.
constexpr size_t kCopy = 16;

// The value as 0.d1d2... x 10^exponent with count significant digits, at most
// 15, the last one not zero; no digits for zero. Past the last significant
// digit the text holds zeros, far enough that any kCopy digit places starting
// at one of the 15 can be read.
struct DigitForm {
  int32_t exponent = 0;
  int count = 0;
  char text[1 + 15 + kCopy];
  const char* digits() const { return text + 1; }
};
static_assert(sizeof DigitForm::text >= 1 + 14 + kCopy, "a copy from the 15th digit reads past");

DigitForm Digits(double a, uint64_t fraction, uint32_t biasedExponent) {
  DigitForm form;
  const int32_t e2 = biasedExponent != 0
                         ? static_cast<int32_t>(biasedExponent) - 1023
                         : static_cast<int32_t>(63 - std::countl_zero(fraction)) - 1074;
  // floor(e2 * log10(2)) + 1, with log10(2) as 19728 / 2^16 (0.3010254); the
  // shift rounds toward minus infinity.
  int32_t e = ((e2 * 19728) >> 16) + 1;
  double s = ScaleByPow10(a, 18 - e).value;
  // For a few tiny magnitudes the estimate is one too large and s falls short
  // of 18 digits; scaling again with the estimate lowered brings it into range
  // through the same table arithmetic as every other value.
  if (s < 1e17) {
    --e;
    s = ScaleByPow10(a, 18 - e).value;
  }
  if (s >= 1e18) {
    s = s / 10.0;
    ++e;
  }
  // s < 2^63: the signed conversion is one instruction, the unsigned one is not.
  const auto scaled = static_cast<uint64_t>(static_cast<int64_t>(s));
  // Only the 16th of the 18 digits decides the rounding: it is 5 or more
  // exactly when the last three are 500 or more, so one division rounds.
  uint64_t top = (scaled + 500) / 1000;
  if (top == kPow10_15) {
    top = kPow10_14;
    ++e;
  }
  // top has exactly 15 digits: seven after a leading zero, then eight.
  const uint64_t high = EightDigits(static_cast<uint32_t>(top / 100000000));
  const uint64_t low = EightDigits(static_cast<uint32_t>(top % 100000000));
  PutEight(form.text, high);
  PutEight(form.text + 8, low);
  std::memset(form.text + 16, '0', sizeof form.text - 16);
  // Zero digits are zero bytes, and the last digits sit in the highest bytes.
  form.count = low != 0 ? 15 - std::countl_zero(low) / 8 : 7 - std::countl_zero(high) / 8;
  form.exponent = e;
  return form;
}

size_t Put(char* out, size_t n, const char* text) {
  while (*text) out[n++] = *text++;
  return n;
}

// The furthest each layout writes, counted in places of out: a sign, then
// scientific: a digit, the separator and a copy, or, after at most 14 more
// digits, "E" and the exponent (below 10^8, as IntegerTo writes it);
constexpr size_t kScientificEnd =
    std::max(1 + 1 + 1 + kCopy, size_t{1 + 1 + 1 + 14 + 1} + kSmallIntegerRoom);
// fixed with whole digits: up to 14 of them before the separator, then a copy;
constexpr size_t kWholeEnd = 1 + 14 + 1 + kCopy;
// fixed below one: "0", the separator, three zeros, then a copy.
constexpr size_t kFractionEnd = 1 + 1 + 1 + 3 + kCopy;
static_assert(kScientificEnd <= kFormatDecimalMax && kWholeEnd <= kFormatDecimalMax &&
              kFractionEnd <= kFormatDecimalMax);

} // namespace

size_t FormatDecimalTo(char* out, double value, const NumberFormat& format) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biasedExponent = static_cast<uint32_t>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);

  size_t n = 0;
  if (biasedExponent == 0x7FF) {
    if (fraction != 0) return Put(out, n, "NAN");
    if (negative) out[n++] = '-';
    return Put(out, n, "INF");
  }
  if (negative) out[n++] = '-';

  DigitForm form;
  if (biasedExponent != 0 || fraction != 0) {
    form = Digits(negative ? -value : value, fraction, biasedExponent);
  }
  const char separator = format.decimalSeparator;
  const char* const d = form.digits();
  const int count = form.count;
  const int32_t e = form.exponent;
  // Digits are copied kCopy places at a time, zeros after the last
  // significant one included, and the length counts only what belongs to the
  // text: one fixed-length copy instead of a loop, within the room out has.
  auto copy = [&](size_t at, const char* from) { std::memcpy(out + at, from, kCopy); };
  if (e > 15 || e < -3) {
    out[n++] = d[0];
    if (count > 1) {
      out[n++] = separator;
      copy(n, d + 1);
      n += count - 1;
    }
    out[n++] = 'E';
    n += IntegerTo(out + n, e - 1);
  } else if (e >= 1) {
    copy(n, d);
    if (count > e) {
      out[n + e] = separator;
      copy(n + e + 1, d + e);
      n += count + 1;
    } else {
      n += e;
    }
  } else {
    out[n++] = '0';
    if (count > 0) {
      out[n++] = separator;
      for (int i = 0; i < 3; ++i) out[n + i] = '0';
      copy(n - e, d);
      n += count - e;
    }
  }
  return n;
}

std::u16string FormatDecimal(double value, const NumberFormat& format) {
  char text[kFormatDecimalMax];
  const size_t length = FormatDecimalTo(text, value, format);
  return std::u16string(text, text + length);
}

} // namespace vorlo
