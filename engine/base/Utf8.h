// UTF-8 <-> UTF-16 for messages and file names. Bytes that are not valid UTF-8
// travel as the lone surrogates U+DC80..U+DCFF and come back unchanged, so any
// POSIX file name survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

} // namespace vorlo
