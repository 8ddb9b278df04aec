// UTF-16 text as the wide Windows functions take it: wchar_t is 16 bits there.
#pragma once

#include "base/Utf8.h"

#include <string>
#include <string_view>

namespace vorlo {

inline std::wstring WideFromUtf16(std::u16string_view text) {
  return {text.begin(), text.end()};
}

inline std::wstring WideFromUtf8(std::string_view text) {
  return WideFromUtf16(FromUtf8(text));
}

inline std::u16string Utf16FromWide(std::wstring_view text) {
  return {text.begin(), text.end()};
}

} // namespace vorlo
