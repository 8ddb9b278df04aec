#include "numbers/IntegerText.h"

#include "numbers/EightDigits.h"

#include <bit>

namespace vorlo {

size_t IntegerTo(char* out, int64_t value) {
  // The magnitude in unsigned arithmetic, where the most negative value has one too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t n = 0;
  if (value < 0) out[n++] = '-';
  if (magnitude < 100000000) {
    // Line numbers: eight digits at once, the leading zeros (zero bytes, the
    // first digit lowest) shifted out in a register, written in one
    // fixed-length step.
    static_assert(kSmallIntegerRoom <= kIntegerTextMax);
    const uint64_t lanes = EightDigits(static_cast<uint32_t>(magnitude));
    const size_t skip = lanes == 0 ? 7 : static_cast<size_t>(std::countr_zero(lanes)) / 8;
    PutEight(out + n, lanes >> (8 * skip));
    return n + 8 - skip;
  }
  char reversed[kIntegerTextMax];
  size_t length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (length > 0) out[n++] = reversed[--length];
  return n;
}

void AppendInteger(std::u16string& text, int64_t value) {
  char digits[kIntegerTextMax];
  const size_t length = IntegerTo(digits, value);
  text.append(digits, digits + length);
}

} // namespace vorlo
