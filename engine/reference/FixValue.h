// Snapping one coordinate attribute of a decoded line, step by step on
// 1-based positions: the literal form that LineFixer is checked against.
#pragma once

#include "base/LogSink.h"
#include "numbers/NumberFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlo {

// 1-based position of the first ch at or after the 1-based start, 0 when
// there is none.
size_t FindChar(std::u16string_view text, char16_t ch, size_t start);

// Returns line with the attribute's value snapped to the grid of step
// 1/divisor and logs one "  Value: " line; the line comes back unchanged and
// nothing is logged when the attribute is absent. Throws ConversionError,
// FloatOverflow, InvalidOperation or DivisionByZero, logging nothing for the
// attribute.
std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t divisor,
                        const NumberFormat& format, LogSink& log);

} // namespace vorlo
