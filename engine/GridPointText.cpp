#include "GridPointText.h"

#include "EightDigits.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorlo {

// The double point x st lies within four roundings of the decimal point x
// scale / 10^places, which has at most 13 significant digits. Scaled to the
// 18 digits FormatDecimal rounds from, that is less than 500 units away from
// a multiple of 1000, so its 15 digits are exactly the decimal's digits.
size_t GridPointTo(char* out, int32_t point, const Grid& grid, const TFormatSettings& fs) {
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
  char digits[32];
  PutEight(digits, high);
  PutEight(digits + 8, low);
  std::memset(digits + 16, '0', 16);
  const size_t leadingZeros = high != 0  ? static_cast<size_t>(std::countr_zero(high)) / 8
                              : low != 0 ? 8 + static_cast<size_t>(std::countr_zero(low)) / 8
                                         : 16;
  const size_t trailingZeros = low != 0 ? static_cast<size_t>(std::countl_zero(low)) / 8 : 16;
  // At least one digit before the separator; none of the fraction's zeros
  // at its end.
  const size_t first = std::min(leadingZeros, 15 - places);
  const size_t fraction = places > trailingZeros ? places - trailingZeros : 0;

  // Fixed-length copies, within the room out has; the length counts only
  // what belongs to the text.
  size_t n = 0;
  out[0] = '-';
  n += value < 0;
  std::memcpy(out + n, digits + first, 16);
  n += 16 - places - first;
  out[n] = static_cast<char>(fs.DecimalSeparator);
  std::memcpy(out + n + 1, digits + 16 - places, 4);
  return n + (fraction > 0 ? 1 + fraction : 0);
}

} // namespace vorlo
