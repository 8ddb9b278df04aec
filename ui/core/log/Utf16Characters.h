// Steps over whole characters of UTF-16 text: a surrogate pair is one, a lone
// surrogate (an escaped byte that is not UTF-8) is one on its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlo {

inline bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether column falls between the two halves of a surrogate pair.
inline bool InsidePair(std::u16string_view text, std::ptrdiff_t column) {
  return column > 0 && size_t(column) < text.size() && IsHighSurrogate(text[column - 1]) &&
         IsLowSurrogate(text[column]);
}

// column is below text's size.
inline std::ptrdiff_t NextColumn(std::u16string_view text, std::ptrdiff_t column) {
  return InsidePair(text, column + 1) ? column + 2 : column + 1;
}

// column is above 0.
inline std::ptrdiff_t PreviousColumn(std::u16string_view text, std::ptrdiff_t column) {
  return InsidePair(text, column - 1) ? column - 2 : column - 1;
}

} // namespace vorlo
