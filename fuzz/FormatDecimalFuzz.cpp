// FormatDecimal on arbitrary 64-bit patterns: the text keeps to the layout
// the writer promises, both character widths agree, and a finite value's text
// reads back close to it.
#include "numbers/FormatDecimal.h"
#include "numbers/ParseDecimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace vorlo;

void Require(bool ok, const char* fault, uint64_t bits, std::string_view text) {
  if (ok) return;
  std::fprintf(stderr, "FormatDecimalFuzz: %s for %016llx, written \"%.*s\"\n", fault,
               static_cast<unsigned long long>(bits), static_cast<int>(text.size()), text.data());
  std::abort();
}

bool AllDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == text.npos;
}

// Why text is not a layout the writer produces for value, or nullptr. Fixed
// notation: an integer part without leading zeros, or "0" followed by at most
// three zeros after the separator; scientific: one non-zero digit, then the
// exponent outside -4..14 without leading zeros. At most 15 significant
// digits, and no trailing zero after the separator, in both.
const char* LayoutFault(std::string_view text, double value) {
  if (std::isnan(value)) return text == "NAN" ? nullptr : "a NaN is not NAN";
  if (std::signbit(value) != text.starts_with('-')) return "the sign does not match";
  if (std::signbit(value)) text.remove_prefix(1);
  if (std::isinf(value)) return text == "INF" ? nullptr : "an infinity is not INF";
  if (value == 0.0) return text == "0" ? nullptr : "zero is not 0";

  const size_t e = text.find('E');
  const std::string_view mantissa = text.substr(0, e);
  const size_t dot = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, dot);
  const std::string_view fraction = dot == mantissa.npos ? "" : mantissa.substr(dot + 1);
  if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction)) return "not digits";
  if (dot != mantissa.npos && (fraction.empty() || fraction.back() == '0')) {
    return "the separator has no digit after it, or a trailing zero";
  }
  const std::string digits = std::string(whole) + std::string(fraction);
  const size_t first = digits.find_first_not_of('0');
  if (first == digits.npos) return "no significant digit";
  if (digits.find_last_not_of('0') - first + 1 > 15) return "more than 15 significant digits";

  if (e != text.npos) {
    if (whole.size() != 1 || whole == "0") return "scientific without one leading digit";
    std::string_view exponent = text.substr(e + 1);
    const bool negative = exponent.starts_with('-');
    if (negative) exponent.remove_prefix(1);
    if (exponent.empty() || !AllDigits(exponent) || exponent.size() > 4) return "bad exponent";
    if (exponent.size() > 1 && exponent[0] == '0') return "a leading zero in the exponent";
    if (negative && exponent == "0") return "a negative zero exponent";
    int x = 0;
    for (const char c : exponent) x = x * 10 + (c - '0');
    if (negative) x = -x;
    if (x >= -4 && x <= 14) return "scientific notation inside the fixed range";
  } else if (whole == "0") {
    if (fraction.find_first_not_of('0') > 3) return "more than three zeros after 0.";
  } else if (whole[0] == '0' || whole.size() > 15) {
    return "fixed notation with a leading zero or from 10^15 up";
  }
  return nullptr;
}

void CheckOne(uint64_t bits) {
  const double value = std::bit_cast<double>(bits);
  char bytes[kFormatDecimalMax];
  const std::string_view text(bytes, FormatDecimalTo(bytes, value, kZtqFormat));
  const char* fault = LayoutFault(text, value);
  Require(fault == nullptr, fault, bits, text);
  if (!std::isfinite(value)) return;

  double back = 0.0;
  if (!TryParseDecimal(text, kZtqFormat, back)) {
    // Rounded to 15 digits, the largest values pass the largest double.
    Require(text == "1.79769313486232E308" || text == "-1.79769313486232E308",
            "the text of a finite value is refused", bits, text);
    return;
  }
  // Half a unit of the 15th digit, a little of the scaled value's own
  // rounding, the inexact powers of ten, and one subnormal unit.
  const double allowed = 1e-14 * std::fabs(value) + 2 * std::numeric_limits<double>::denorm_min();
  Require(std::signbit(back) == std::signbit(value) && std::fabs(back - value) <= allowed,
          "the text reads back too far from the value", bits, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at < size; at += 8) {
    uint64_t bits = 0;
    std::memcpy(&bits, data + at, size - at < 8 ? size - at : 8);
    CheckOne(bits);
  }
  return 0;
}
