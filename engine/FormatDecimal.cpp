/*
 * Turns a double into decimal text in three stages: FormatDecimalTo splits the bits into sign,
 * exponent and fraction, Digits reduces the magnitude to a rounded DigitForm, and the exponent of
 * that form then decides where the separator goes or whether an E part is written. Infinities, NaN
 * and zero never reach Digits. The stages share no state beyond the constant tables, and
 * FormatDecimal wraps the same path with a local buffer.
 */
#include "FormatDecimal.h"

#include "ScaleByPow10.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vorlo {

namespace {

constexpr uint64_t kPow10_14 = 100000000000000ULL;
constexpr uint64_t kPow10_15 = 1000000000000000ULL;

// The two digits of v start at offset 2 * v, so 42 is copied from offset 84.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// The value as 0.d1d2... x 10^exponent, with at most 15 digits and no
// trailing zero; no digits for zero.
struct DigitForm {
  int32_t exponent = 0;
  int count = 0;
  // Left unset for zero, so readers must go by count.
  char digits[15];
};

// Needs a finite, positive a. For 12.5, e2 is 3 and the estimate e is 1, so s is 1.25e18; one
// division by 10 gives 1.25e17 with e = 2, and the digits 125 remain, meaning 0.125 x 10^2.
DigitForm Digits(double a, uint64_t fraction, uint32_t biasedExponent) {
  DigitForm form;
  const int32_t e2 = biasedExponent != 0
                         ? static_cast<int32_t>(biasedExponent) - 1023
                         : static_cast<int32_t>(63 - std::countl_zero(fraction)) - 1074;
  // floor(e2 * log10(2)) + 1; the shift rounds toward minus infinity.
  int32_t e = ((e2 * 19728) >> 16) + 1;
  double s = ScaleByPow10(a, 18 - e).value;
  // For a few tiny magnitudes the estimate is one too large and s falls short
  // of 18 digits; scaling again with the estimate lowered brings it into range
  // through the same table arithmetic as every other value.
  if (s < 1e17) {
    --e;
    s = ScaleByPow10(a, 18 - e).value;
  }
  // The estimate sees only the power of two below the value, so it can be one too small.
  if (s >= 1e18) {
    s = s / 10.0;
    ++e;
  }
  const auto scaled = static_cast<uint64_t>(s);
  // Only the 16th of the 18 digits decides the rounding.
  const uint64_t sixteen = scaled / 100;
  uint64_t top = sixteen / 10;
  // Half rounds up in magnitude, whatever the sign.
  if (sixteen % 10 >= 5) {
    ++top;
    // 999999999999999 rounded up has 16 digits; it becomes 100000000000000 with the exponent
    // raised by one.
    if (top == kPow10_15) {
      top = kPow10_14;
      ++e;
    }
  }
  // top has exactly 15 digits: one, then seven pairs.
  auto pair = [](char* at, uint32_t v) { std::memcpy(at, kPairs + 2 * v, 2); };
  const auto high = static_cast<uint32_t>(top / 100000000);
  const auto low = static_cast<uint32_t>(top % 100000000);
  form.digits[0] = static_cast<char>('0' + high / 1000000);
  pair(form.digits + 1, high / 10000 % 100);
  pair(form.digits + 3, high / 100 % 100);
  pair(form.digits + 5, high % 100);
  pair(form.digits + 7, low / 1000000);
  pair(form.digits + 9, low / 10000 % 100);
  pair(form.digits + 11, low / 100 % 100);
  pair(form.digits + 13, low % 100);
  int count = 15;
  while (form.digits[count - 1] == '0') --count;
  form.count = count;
  form.exponent = e;
  return form;
}

template <class Ch> size_t Put(Ch* out, size_t n, const char* text) {
  while (*text) out[n++] = Ch(*text++);
  return n;
}

} // namespace

template <class Ch> size_t FormatDecimalTo(Ch* out, double value, const TFormatSettings& fs) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biasedExponent = static_cast<uint32_t>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);

  size_t n = 0;
  if (biasedExponent == 0x7FF) {
    if (fraction != 0) return Put(out, n, "NAN");
    if (negative) out[n++] = Ch('-');
    return Put(out, n, "INF");
  }
  // Taken from the sign bit rather than a comparison, so negative zero gives "-0".
  if (negative) out[n++] = Ch('-');

  DigitForm form;
  if (biasedExponent != 0 || fraction != 0) {
    form = Digits(negative ? -value : value, fraction, biasedExponent);
  }
  const Ch separator = static_cast<Ch>(fs.DecimalSeparator);
  const int32_t e = form.exponent;
  // 0.0001 has e = -3 and stays fixed; 0.00001 has e = -4 and becomes 1E-5, and 10^15 has e = 16
  // and becomes 1E15.
  if (e > 15 || e < -3) {
    out[n++] = Ch(form.digits[0]);
    if (form.count > 1) {
      out[n++] = separator;
      for (int i = 1; i < form.count; ++i) out[n++] = Ch(form.digits[i]);
    }
    out[n++] = Ch('E');
    // One digit stands before the separator here, while the form has none, hence e - 1.
    int32_t shown = e - 1;
    if (shown < 0) {
      out[n++] = Ch('-');
      shown = -shown;
    }
    char buffer[8];
    int len = 0;
    do {
      buffer[len++] = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown != 0);
    while (len > 0) out[n++] = Ch(buffer[--len]);
  } else if (e >= 1) {
    // Trimmed zeros are put back: 500 is held as the single digit 5 with e = 3.
    for (int i = 0; i < e; ++i) out[n++] = Ch(i < form.count ? form.digits[i] : '0');
    if (form.count > e) {
      out[n++] = separator;
      for (int i = e; i < form.count; ++i) out[n++] = Ch(form.digits[i]);
    }
  } else {
    out[n++] = Ch('0');
    if (form.count > 0) {
      out[n++] = separator;
      for (int i = 0; i < -e; ++i) out[n++] = Ch('0');
      for (int i = 0; i < form.count; ++i) out[n++] = Ch(form.digits[i]);
    }
  }
  return n;
}

// The header only declares the template, so each character type in use must be instantiated here.
template size_t FormatDecimalTo<char>(char*, double, const TFormatSettings&);
template size_t FormatDecimalTo<char16_t>(char16_t*, double, const TFormatSettings&);

std::u16string FormatDecimal(double value, const TFormatSettings& fs) {
  char16_t buffer[kFormatDecimalMax];
  return std::u16string(buffer, FormatDecimalTo(buffer, value, fs));
}

} // namespace vorlo
