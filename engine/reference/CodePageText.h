// Whole lines converted between the system code page and UTF-16, as the
// literal form of the line loop reads and writes them.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

std::u16string DecodeSystemText(std::string_view bytes);
// Characters the code page cannot hold (none that decoding produces) become "?".
std::string EncodeSystemText(std::u16string_view text);

} // namespace vorlo
