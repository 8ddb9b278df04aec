#include "IntegerText.h"

namespace vorlo {

size_t IntegerTo(char16_t* out, int64_t value) {
  // The magnitude in unsigned arithmetic, where the most negative value has one too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char16_t reversed[kIntegerTextMax];
  size_t length = 0;
  do {
    reversed[length++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t n = 0;
  if (value < 0) out[n++] = u'-';
  while (length > 0) out[n++] = reversed[--length];
  return n;
}

void AppendInteger(std::u16string& text, int64_t value) {
  char16_t digits[kIntegerTextMax];
  text.append(digits, IntegerTo(digits, value));
}

} // namespace vorlo
