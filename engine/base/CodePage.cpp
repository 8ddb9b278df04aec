/*
 * Tries each byte value through Decode and then Encode, stopping at the first that fails.
 */
#include "base/CodePage.h"

namespace vorlo {

bool WorksOnBytes(const CodePage& codePage) {
  if (!codePage.OneBytePerCharacter()) return false;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::u16string text = codePage.Decode({&byte, 1});
    // The size test comes first, so text[0] exists when it is compared.
    if (text.size() != 1 || (b < 0x80 ? text[0] != b : text[0] < 0x80)) return false;
    if (codePage.Encode(text) != std::string_view(&byte, 1)) return false;
  }
  return true;
}

} // namespace vorlo
