#include "GridPointText.h"

#include "EightDigits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace vorlo {

namespace {

constexpr uint64_t kZeros = 0x3030303030303030ULL; // '0' in every byte

// Four bytes of word spread to the low bytes of four 16-bit lanes.
uint64_t Spread(uint64_t word) {
  word &= 0xFFFFFFFFULL;
  word = (word | word << 16) & 0x0000FFFF0000FFFFULL;
  return (word | word << 8) & 0x00FF00FF00FF00FFULL;
}

// Writes the eight characters held in word, lowest byte first: on a
// little-endian machine as whole words, no byte at a time.
void PutWord(char* out, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (size_t i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> (8 * i));
  }
}

void PutWord(char16_t* out, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t low = Spread(word);
    const uint64_t high = Spread(word >> 32);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 4, &high, sizeof high);
  } else {
    for (size_t i = 0; i < 8; ++i) out[i] = static_cast<char16_t>((word >> (8 * i)) & 0xFF);
  }
}

} // namespace

// The double point x st lies within four roundings of the decimal point x
// scale / 10^places, which has at most 13 significant digits. Scaled to the
// 18 digits FormatDecimal rounds from, that is less than 500 units away from
// a multiple of 1000, so its 15 digits are exactly the decimal's digits.
size_t GridPointTo(char* bytes, char16_t* units, int32_t point, const Grid& grid,
                   const TFormatSettings& fs) {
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
  // past the sixteenth read as zeros.
  const uint64_t highText = high + kZeros;
  const uint64_t lowText = low + kZeros;
  uint64_t lead;
  uint64_t rest;
  if (first < 8) {
    const auto shift = static_cast<unsigned>(8 * first);
    lead = first == 0 ? highText : highText >> shift | lowText << (64 - shift);
    rest = first == 0 ? lowText : lowText >> shift | kZeros << (64 - shift);
  } else {
    const auto shift = static_cast<unsigned>(8 * (first - 8));
    lead = first == 8 ? lowText : lowText >> shift | kZeros << (64 - shift);
    rest = kZeros;
  }
  const uint64_t fractionText = places == 0 ? kZeros : lowText >> (64 - 8 * places);

  // Fixed-length writes, within the room each buffer has; the length counts
  // only what belongs to the text.
  auto write = [&](auto* out) {
    using Ch = std::remove_pointer_t<decltype(out)>;
    size_t n = 0;
    out[0] = Ch('-');
    n += value < 0;
    PutWord(out + n, lead);
    PutWord(out + n + 8, rest);
    n += 16 - places - first;
    out[n] = static_cast<Ch>(fs.DecimalSeparator);
    PutWord(out + n + 1, fractionText);
    return n + (fraction > 0 ? 1 + fraction : 0);
  };
  write(bytes);
  return write(units);
}

} // namespace vorlo
