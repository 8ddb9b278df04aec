// Multiplies a double by a power of ten through fixed tables of rounded powers,
// the one scaling step shared by reading and writing decimal text.
#pragma once

#include <cstdint>

namespace vorlo {

struct ScaledValue {
  double value;
  bool overflow; // a product became infinite, or n was too large to try
};

// v x 10^n, every product and quotient rounded on its own in a fixed order.
ScaledValue ScaleByPow10(double v, int64_t n);

} // namespace vorlo
