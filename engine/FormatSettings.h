// The number format that decimal values are read and written with.
#pragma once

namespace vorlo {

// Only DecimalSeparator is ever looked at; no thousands separator is written
// or accepted.
struct TFormatSettings {
  char16_t DecimalSeparator = 0;
  char16_t ThousandSeparator = 0;
};

} // namespace vorlo
