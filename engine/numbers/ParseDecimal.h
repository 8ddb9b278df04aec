// Reading decimal text into a double digit by digit, every step rounded on its
// own: a fixed result for every text, which for long digit strings and large
// scales is not always the double nearest to the text's value.
#pragma once

#include "numbers/NumberFormat.h"

#include <string_view>

namespace vorlo {

// Reads the whole text as one number; false when it is not one or overflows.
// Works on UTF-16 text and on bytes of an ASCII-compatible single-byte code
// page alike. A NUL character ends the text.
template <class Ch>
bool TryParseDecimal(std::basic_string_view<Ch> text, const NumberFormat& format, double& out);

// As above; throws ConversionError naming the whole text when it fails.
double ParseDecimal(std::u16string_view text, const NumberFormat& format);

} // namespace vorlo
