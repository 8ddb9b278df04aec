// Where an attribute's name stands on its own and not as part of a longer
// name (xm41, m41x, data-m41, ns:m41, m41-x, ém41): one rule for the bytes
// LineFixer works on and for the decoded text of FixValue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlo {

inline constexpr uint8_t kJoinsBefore = 1; // a name right after it is part of a longer one
inline constexpr uint8_t kJoinsAfter = 2;  // a name right before it is part of a longer one
// A name right before it is part of a longer one when a kContinuesName
// character follows it: m41-x, m41.x and m41:x are names, m41:"12" is m41.
inline constexpr uint8_t kJoinsAfterWhenFollowed = 4;
inline constexpr uint8_t kContinuesName = 8;

// Every character beyond ASCII joins before a name, as a letter of a longer
// one may be any of them. A code page that WorksOnBytes decodes ASCII bytes
// as themselves and every other byte to a character beyond ASCII, and UTF-8
// writes such characters in bytes of 0x80 and up only, so bytes and decoded
// text agree.
inline constexpr std::array<uint8_t, 256> kNameJoins = [] {
  std::array<uint8_t, 256> joins{};
  for (int c = 0; c < 128; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      joins[c] = kJoinsBefore | kJoinsAfter | kContinuesName;
    }
  }
  for (const char c : {'-', '.', ':'}) {
    joins[static_cast<unsigned char>(c)] = kJoinsBefore | kJoinsAfterWhenFollowed | kContinuesName;
  }
  for (int c = 128; c < 256; ++c) joins[c] = kJoinsBefore;
  return joins;
}();

constexpr uint8_t NameJoins(char c) {
  return kNameJoins[static_cast<unsigned char>(c)];
}
constexpr uint8_t NameJoins(char16_t c) {
  return c < kNameJoins.size() ? kNameJoins[c] : kJoinsBefore;
}

// Whether what stands before at lets a name begin there.
template <class Char> constexpr bool MayStartName(std::basic_string_view<Char> text, size_t at) {
  return at == 0 || (NameJoins(text[at - 1]) & kJoinsBefore) == 0;
}

// Whether what stands at end lets a name end there.
template <class Char> constexpr bool MayEndName(std::basic_string_view<Char> text, size_t end) {
  if (end >= text.size()) return true;
  const uint8_t after = NameJoins(text[end]);
  if ((after & (kJoinsAfter | kJoinsAfterWhenFollowed)) == 0) return true;
  return (after & kJoinsAfter) == 0 &&
         (end + 1 >= text.size() || (NameJoins(text[end + 1]) & kContinuesName) == 0);
}

// Whether the size characters at at are a name of their own.
template <class Char>
constexpr bool IsWholeName(std::basic_string_view<Char> text, size_t at, size_t size) {
  return MayStartName(text, at) && MayEndName(text, at + size);
}
} // namespace vorlo
