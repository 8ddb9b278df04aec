#include "numbers/ScaleByPow10.h"

#include <cmath>
#include <limits>

namespace vorlo {

namespace {

// Each literal is the double nearest to the exact power of ten.
constexpr double kSmall[32] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                               1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                               1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31};
constexpr double kLarge[8] = {1e0, 1e32, 1e64, 1e96, 1e128, 1e160, 1e192, 1e224};
constexpr double k1e256 = 1e256;
constexpr double k1eMinus256 = 1e-256;
// From 10^632 on, even the smallest subnormal (4.9E-324) scales past the
// largest double (1.8E308), and 10^-632 takes even the largest double below
// half the smallest subnormal: the answer needs no tables. Zero takes the
// same answer, so 0E632 overflows.
constexpr int64_t kLimit = 632;

// Any scaling; ScaleByPow10 handles the common ones before calling this.
ScaledValue ScaleFar(double v, int64_t n) {
  if (n > 0) {
    if (n >= kLimit) return {std::numeric_limits<double>::infinity(), true};
    bool overflow = false;
    v = v * kSmall[n % 32];
    overflow |= std::isinf(v);
    const int64_t j = n / 32;
    if (j > 0) {
      if (j % 8 != 0) {
        v = v * kLarge[j % 8];
        overflow |= std::isinf(v);
      }
      if (j >= 8) {
        v = v * k1e256;
        overflow |= std::isinf(v);
      }
      if (j >= 16) {
        v = v * k1e256;
        overflow |= std::isinf(v);
      }
    }
    return {v, overflow};
  }
  const int64_t k = -n;
  if (k >= kLimit) return {0.0, false};
  v = v / kSmall[k % 32];
  const int64_t j = k / 32;
  if (j > 0) {
    if (j % 8 != 0) v = v / kLarge[j % 8];
    if (j >= 8) v = v * k1eMinus256;
    if (j >= 16) v = v * k1eMinus256;
  }
  return {v, false};
}

} // namespace

// Small enough to be inlined where numbers are read and written: nearly all
// of them need a single factor from the small table, just as ScaleFar applies it.
ScaledValue ScaleByPow10(double v, int64_t n) {
  if (n > 0 && n < 32) {
    v = v * kSmall[n];
    return {v, std::isinf(v)};
  }
  if (n < 0 && n > -32) return {v / kSmall[-n], false};
  if (n == 0) return {v, false};
  return ScaleFar(v, n);
}

} // namespace vorlo
