#include "numbers/RoundToInt.h"

#include "base/Errors.h"

namespace vorlo {

int64_t RoundToInt(double x) {
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(x >= -kTwo63 && x < kTwo63)) throw InvalidOperation(); // also catches NaN
  // Adding and taking away 2^52 leaves the integer the current rounding mode
  // (to nearest, ties to even) picks; from 2^52 up every double is whole.
  constexpr double kTwo52 = 4503599627370496.0;
  double r = x;
  if (x >= 0.0) {
    if (x < kTwo52) r = (x + kTwo52) - kTwo52;
  } else if (x > -kTwo52) {
    r = (x - kTwo52) + kTwo52;
  }
  return static_cast<int64_t>(r);
}

} // namespace vorlo
