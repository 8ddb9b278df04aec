// Rounding to the nearest 64-bit integer, ties to even, and the range it
// refuses.
#include "numbers/RoundToInt.h"

#include "DoubleBits.h"
#include "base/Errors.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace vorlo {
namespace {

using testing::Describe;
using testing::FromBits;

// Inputs are held as raw bits because a case may hang on the last bit or on the sign of a zero,
// which a decimal literal can hide: 0x4004000000000000 is 1.25 times 2, so 2.5, and must give 2.
struct RoundCase {
  uint64_t bits;
  int64_t expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it has
// to stay in the namespace of RoundCase.
void PrintTo(const RoundCase& c, std::ostream* out) {
  *out << Describe(FromBits(c.bits)) << " -> " << c.expected;
}

class RoundsToNearest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundsToNearest, TiesToEven) {
  EXPECT_EQ(RoundToInt(FromBits(GetParam().bits)), GetParam().expected);
}

// 2.5 to 2 rules out rounding halves away from zero, while 1.5 to 2 and 3.5 to 4 rule out cutting
// off. Negative zero gives plain 0.
INSTANTIATE_TEST_SUITE_P(
    Ties, RoundsToNearest,
    ::testing::Values(RoundCase{0x4004000000000000, 2}, RoundCase{0x400C000000000000, 4},
                      RoundCase{0xC004000000000000, -2}, RoundCase{0x3FE0000000000000, 0},
                      RoundCase{0xBFE0000000000000, 0}, RoundCase{0x3FF8000000000000, 2},
                      RoundCase{0x8000000000000000, 0},
                      // 4503599627370495.5 and its negative: the last doubles with a half.
                      RoundCase{0x432FFFFFFFFFFFFF, 4503599627370496},
                      RoundCase{0xC32FFFFFFFFFFFFF, -4503599627370496}));

// Adding one half and cutting off gets these wrong.
INSTANTIATE_TEST_SUITE_P(NotTies, RoundsToNearest,
                         ::testing::Values(RoundCase{0x4003FFFFFFFFFFFF, 2},
                                           RoundCase{0x3FDFFFFFFFFFFFFF, 0},
                                           RoundCase{0xBFE0000000000001, -1},
                                           RoundCase{0x4330000000000001, 4503599627370497},
                                           RoundCase{0x41F0000000500000, 4294967301}));

// The ends are not symmetric: -2^63 is itself a double, but 2^63 - 1 is not. Below 2^63 doubles
// lie 1024 apart, so the largest that fits is 2^63 - 1024.
INSTANTIATE_TEST_SUITE_P(RangeEnds, RoundsToNearest,
                         ::testing::Values(RoundCase{0xC3E0000000000000,
                                                     std::numeric_limits<int64_t>::min()},
                                           RoundCase{0x43DFFFFFFFFFFFFF, 9223372036854774784}));

class RefusesToRound : public ::testing::TestWithParam<uint64_t> {};

TEST_P(RefusesToRound, WithInvalidOperation) {
  // Caught by hand so that both texts can be checked; an exception of another type passes this
  // handler and GoogleTest reports it as a failure.
  try {
    const int64_t result = RoundToInt(FromBits(GetParam()));
    // Without this a call that returns normally would let the test pass.
    ADD_FAILURE() << "rounded " << Describe(FromBits(GetParam())) << " to " << result;
  } catch (const InvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"Invalid floating point operation");
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
}

// The first two are the nearest doubles outside the range: 2^63 is one past the largest int64_t,
// and -2^63 - 2048 is the next double below the smallest.
INSTANTIATE_TEST_SUITE_P(Values, RefusesToRound,
                         ::testing::Values(0x43E0000000000000,   // 2^63
                                           0xC3E0000000000001,   // just below -2^63
                                           0x43E02207973F6440,   // 9.3E18
                                           0xC3E02207973F6440,   // -9.3E18
                                           0x7FEFFFFFFFFFFFFF,   // largest double
                                           0x7FF0000000000000,   // infinity
                                           0xFFF0000000000000,   // -infinity
                                           0x7FF8000000000000,   // NaN
                                           0xFFF8000000000000)); // NaN with the sign bit

} // namespace
} // namespace vorlo
