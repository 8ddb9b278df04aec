// Where an attribute's name stands on its own and not as part of a longer
// name (xm41, m41x, data-m41, ns:m41): one rule for the bytes LineFixer works
// on and for the decoded text of FixValue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlo {

inline constexpr uint8_t kJoinsBefore = 1; // a name right after it is part of a longer one
inline constexpr uint8_t kJoinsAfter = 2;  // a name right before it is part of a longer one

// Only ASCII joins: a code page that WorksOnBytes decodes no other byte to
// ASCII, so bytes and decoded text agree.
inline constexpr std::array<uint8_t, 256> kNameJoins = [] {
  std::array<uint8_t, 256> joins{};
  for (int c = 0; c < 128; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      joins[c] = kJoinsBefore | kJoinsAfter;
    }
  }
  joins['-'] = kJoinsBefore;
  joins['.'] = kJoinsBefore;
  joins[':'] = kJoinsBefore;
  return joins;
}();

constexpr uint8_t NameJoins(char c) {
  return kNameJoins[static_cast<unsigned char>(c)];
}
constexpr uint8_t NameJoins(char16_t c) {
  return c < kNameJoins.size() ? kNameJoins[c] : 0;
}

// Whether what stands before at lets a name begin there.
template <class Char> constexpr bool MayStartName(std::basic_string_view<Char> text, size_t at) {
  return at == 0 || (NameJoins(text[at - 1]) & kJoinsBefore) == 0;
}

// Whether the size characters at at are a name of their own.
template <class Char>
constexpr bool IsWholeName(std::basic_string_view<Char> text, size_t at, size_t size) {
  return MayStartName(text, at) &&
         (at + size >= text.size() || (NameJoins(text[at + size]) & kJoinsAfter) == 0);
}
} // namespace vorlo
