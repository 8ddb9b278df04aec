#include "IntegerText.h"

#include <charconv>

namespace vorlo {

void AppendInteger(std::u16string& text, int64_t value) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(static_cast<const char*>(digits), end);
}

} // namespace vorlo
