// Snapping one coordinate attribute of a decoded line, step by step on
// 1-based positions: the literal form, which LineFixer is checked against and
// lines in code pages that cannot be worked on as bytes go through.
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
// nothing is logged when the attribute is absent. The name counts only where
// it is a name of its own (IsWholeName), where it is looked for and where its
// text is replaced. Throws ConversionError, FloatOverflow, InvalidOperation
// or DivisionByZero, logging nothing for the attribute. Adds to
// changedValues the occurrences of the attribute's text replaced by a
// different text.
std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t divisor,
                        const NumberFormat& format, LogSink& log,
                        uint64_t* changedValues = nullptr);

} // namespace vorlo
