// Searching a line for a short text by two of its bytes standing side by
// side: the inner loop of the attribute search, on the machine's vector
// instructions where it has them.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlo {

// The first position i >= from where needle occurs in text, or npos. The scan
// looks for needle[pair] and needle[pair + 1] together, so the caller picks
// the two bytes least common in its texts; needle.size() >= pair + 2.
size_t FindByBytePair(std::string_view text, std::string_view needle, size_t from, size_t pair);

} // namespace vorlo
