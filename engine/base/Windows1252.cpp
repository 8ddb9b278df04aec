#include "base/Windows1252.h"

#include <array>

namespace vorlo {

namespace {

// 0x80..0x9F of Windows-1252; its five undefined bytes map to the C1 control
// of the same value, as Windows' own conversion does.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte each character decodes from; '?' for the characters none does.
struct EncodeTable {
  EncodeTable() {
    for (int b = 0; b < 256; ++b) {
      const char16_t c = Windows1252::DecodeByte(static_cast<char>(b));
      entries[c] = static_cast<char>(b);
      known[c] = true;
    }
  }
  char Encode(char16_t c) const { return known[c] ? entries[c] : '?'; }

  std::array<char, 0x10000> entries{};
  std::array<bool, 0x10000> known{};
};

} // namespace

char16_t Windows1252::DecodeByte(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
}

std::u16string Windows1252::Decode(std::string_view bytes) const {
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = DecodeByte(bytes[i]);
  return text;
}

std::string Windows1252::Encode(std::u16string_view text) const {
  static const EncodeTable table;
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = table.Encode(text[i]);
  return bytes;
}

} // namespace vorlo
