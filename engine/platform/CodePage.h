// The system code page that both files of a run are read and written in.
// On POSIX, Windows-1252 stands in for it: every byte maps to its own UTF-16
// character and back, so untouched bytes of any file survive a run.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

char16_t DecodeSystemChar(char byte);
std::u16string DecodeSystemText(std::string_view bytes);
// Characters the code page cannot hold become "?".
std::string EncodeSystemText(std::u16string_view text);

} // namespace vorlo
