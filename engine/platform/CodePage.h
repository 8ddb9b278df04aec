// The system code page that both files of a run are read and written in.
// On POSIX, Windows-1252 stands in for it: every byte maps to its own UTF-16
// character and back, so untouched bytes of any file survive a run, and the
// line loop can work on the bytes themselves; it decodes only what reaches
// the log or a message.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

char16_t DecodeSystemChar(char byte);

// Whole-line conversions, the reference that the byte-level line loop is
// checked against. Characters the code page cannot hold (none that decoding
// produces) become "?".
std::u16string DecodeSystemText(std::string_view bytes);
std::string EncodeSystemText(std::u16string_view text);

} // namespace vorlo
