// Snapping one coordinate attribute of a translation line onto its grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FixHost.h"
#include "FormatSettings.h"

namespace vorlo {

// 1-based position of the first ch at or after the 1-based start, 0 when
// there is none.
template <class Ch>
size_t FindChar(std::basic_string_view<Ch> text, Ch ch, size_t start);

// Returns line with the attribute's value snapped to the grid of step 1/dv and
// logs one "  Value: " line; the line comes back unchanged and nothing is
// logged when the attribute is absent. Throws EConvertError, EOverflow or
// EInvalidOp, logging nothing for the attribute.
std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t dv,
                        const TFormatSettings& fs, FixHost& host);

// The same on a line held in the system code page, rewritten in place; scratch
// is reused between calls so that the line loop allocates nothing. Gives
// exactly the bytes and log of FixValue on the decoded line.
void FixValueInPlace(std::string& line, std::string_view name, int32_t dv,
                     const TFormatSettings& fs, FixHost& host, std::string& scratch);

} // namespace vorlo
