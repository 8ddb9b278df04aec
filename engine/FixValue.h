// Snapping one coordinate attribute of a translation line onto its grid.
#pragma once

#include "FixHost.h"
#include "FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlo {

// 1-based position of the first ch at or after the 1-based start, 0 when
// there is none.
size_t FindChar(std::u16string_view text, char16_t ch, size_t start);

// Returns line with the attribute's value snapped to the grid of step 1/dv and
// logs one "  Value: " line; the line comes back unchanged and nothing is
// logged when the attribute is absent. Throws EConvertError, EOverflow,
// EInvalidOp or EZeroDivide, logging nothing for the attribute.
std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t dv,
                        const TFormatSettings& fs, FixHost& host);

} // namespace vorlo
