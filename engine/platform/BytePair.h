// Where two given bytes stand side by side: the inner loop of the attribute
// search, on the machine's vector instructions where it has them.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlo {

// The first position i >= from with text[i] == first and text[i + 1] ==
// second, or npos.
size_t FindBytePair(std::string_view text, char first, char second, size_t from);

} // namespace vorlo
