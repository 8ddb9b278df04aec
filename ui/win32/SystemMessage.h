// The system's own text for an error code, as its message boxes show it.
#pragma once

#include <iterator>
#include <string>
#include <windows.h>

namespace vorlo {

// Without the line break the system ends it with; "Error N" where the system
// has no text for it.
inline std::u16string SystemMessage(DWORD error) {
  wchar_t text[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, DWORD(std::size(text)), nullptr);
  while (length > 0 &&
         (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L' '))
    --length;
  if (length == 0) {
    const std::string number = "Error " + std::to_string(error);
    return {number.begin(), number.end()};
  }
  return {text, text + length};
}

} // namespace vorlo
