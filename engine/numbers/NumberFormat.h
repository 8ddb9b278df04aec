// The format decimal values are read and written in.
#pragma once

namespace vorlo {

// Only the separator between the whole and the fraction digits varies; it is
// an ASCII character, so that text in bytes and in UTF-16 holds it alike. No
// thousands separator is written or accepted.
struct NumberFormat {
  char decimalSeparator;
};

// The format of ZTQ files: a full stop.
inline constexpr NumberFormat kZtqFormat{'.'};

} // namespace vorlo
