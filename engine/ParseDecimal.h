// Reading decimal text into a double, digit by digit, exactly as the product
// has always read coordinates: the same bits for the same text, not the
// nearest double.
#pragma once

#include "FormatSettings.h"

#include <string_view>

namespace vorlo {

// Reads the whole text as one number; false when it is not one or overflows.
// Works on UTF-16 text and on bytes of an ASCII-compatible single-byte code
// page alike. A NUL character ends the text.
template <class Ch>
bool TryParseDecimal(std::basic_string_view<Ch> text, const TFormatSettings& fs, double& out);

// As above; throws EConvertError naming the whole text when it fails.
double ParseDecimal(std::u16string_view text, const TFormatSettings& fs);

} // namespace vorlo
