#include "snapping/GridPointText.h"

#include "numbers/EightDigits.h"
#include "numbers/FormatDecimal.h"

#include <algorithm>
#include <bit>

namespace vorlo {

// The double point x step lies within four roundings of the decimal point x
// scale / 10^places, which has at most 13 significant digits. Scaled to the
// 18 digits FormatDecimal rounds from, that is less than 500 units away from
// a multiple of 1000, so its 15 digits are exactly the decimal's digits.
size_t GridPointTo(char* out, int32_t point, const Grid& grid, const NumberFormat& format) {
  const int64_t value = int64_t{point} * grid.scale;
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const auto places = static_cast<size_t>(grid.places);
  // Sixteen digit places, the magnitude at their end; below 10^13, so the
  // high half is below 10^8 too. Zero digits are zero bytes, the first digit
  // in the lowest.
  const uint64_t high =
      magnitude < 100000000 ? 0 : EightDigits(static_cast<uint32_t>(magnitude / 100000000));
  const uint64_t low = EightDigits(static_cast<uint32_t>(magnitude % 100000000));
  const size_t leadingZeros = high != 0  ? static_cast<size_t>(std::countr_zero(high)) / 8
                              : low != 0 ? 8 + static_cast<size_t>(std::countr_zero(low)) / 8
                                         : 16;
  const size_t trailingZeros = low != 0 ? static_cast<size_t>(std::countl_zero(low)) / 8 : 16;
  // At least one digit before the separator; none of the fraction's zeros
  // at its end.
  const size_t first = std::min(leadingZeros, 15 - places);
  const size_t fraction = places > trailingZeros ? places - trailingZeros : 0;

  // The digits from the first on, shifted within registers rather than
  // through memory: a store read back at another offset would stall. Places
  // past the sixteenth are zero digits.
  uint64_t lead;
  uint64_t rest;
  if (first < 8) {
    const auto shift = static_cast<unsigned>(8 * first);
    lead = first == 0 ? high : high >> shift | low << (64 - shift);
    rest = low >> shift;
  } else {
    lead = low >> (8 * (first - 8));
    rest = 0;
  }
  const uint64_t fractionDigits = places == 0 ? 0 : low >> (64 - 8 * places);

  // Fixed-length writes: a sign, sixteen digit places, then the separator and
  // eight more; the length counts only what belongs to the text.
  static_assert(1 + 16 + 1 + 8 <= kFormatDecimalMax);
  size_t n = 0;
  out[0] = '-';
  n += value < 0;
  PutEight(out + n, lead);
  PutEight(out + n + 8, rest);
  n += 16 - places - first;
  out[n] = format.decimalSeparator;
  PutEight(out + n + 1, fractionDigits);
  return n + (fraction > 0 ? 1 + fraction : 0);
}

} // namespace vorlo
