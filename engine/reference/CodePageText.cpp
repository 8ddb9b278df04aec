/*
 * Converts one unit to one unit, so the result is always as long as the input. Encoding inverts
 * DecodeSystemChar with a table filled on first use from all 256 bytes.
 */
#include "reference/CodePageText.h"

#include "base/CodePage.h"

#include <array>

namespace vorlo {

namespace {

// The byte each character decodes from; '?' for the characters none does.
struct EncodeTable {
  EncodeTable() {
    for (int b = 0; b < 256; ++b) {
      const char16_t c = DecodeSystemChar(static_cast<char>(b));
      // Should two bytes decode to the same character, the higher one is kept.
      entries[c] = static_cast<char>(b);
      known[c] = true;
    }
  }
  char Encode(char16_t c) const { return known[c] ? entries[c] : '?'; }

  std::array<char, 0x10000> entries{};
  // Tells a character that encodes to byte 0 from one without a byte: both have 0 in entries.
  std::array<bool, 0x10000> known{};
};

} // namespace

std::u16string DecodeSystemText(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = DecodeSystemChar(bytes[i]);
  return text;
}

std::string EncodeSystemText(std::u16string_view text) {
  static const EncodeTable table;
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = table.Encode(text[i]);
  return bytes;
}

} // namespace vorlo
