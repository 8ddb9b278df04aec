// Writing doubles as text: the exact text for each bit pattern, and random
// sweeps that read the text back.
#include "numbers/FormatDecimal.h"

#include "DoubleBits.h"
#include "base/Utf8.h"
#include "numbers/ParseDecimal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace vorlo {
namespace {

using testing::BitsOf;
using testing::Describe;
using testing::FromBits;

struct WriteCase {
  uint64_t bits;
  std::string text;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << Describe(FromBits(c.bits)) << " -> \"" << c.text << '"';
}

class WritesText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritesText, InBothCharacterWidths) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(ToUtf8(FormatDecimal(FromBits(c.bits), kZtqFormat)), c.text);
  char bytes[kFormatDecimalMax];
  EXPECT_EQ(std::string(bytes, FormatDecimalTo(bytes, FromBits(c.bits), kZtqFormat)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, WritesText,
    ::testing::Values(WriteCase{0x3FD3333333333334, "0.3"}, WriteCase{0x3FB999999999999A, "0.1"},
                      WriteCase{0x4059000000000000, "100"}, WriteCase{0x4024000000000000, "10"},
                      WriteCase{0x4029000000000000, "12.5"},
                      WriteCase{0xC0934A0000000000, "-1234.5"},
                      WriteCase{0x405EDD2F1A9FBE77, "123.456"},
                      WriteCase{0x3FD5555555555555, "0.333333333333333"},
                      WriteCase{0x3FE5555555555555, "0.666666666666667"},
                      WriteCase{0xC0099999A0000000, "-3.20000004768372"},
                      WriteCase{0x0000000000000000, "0"}, WriteCase{0x8000000000000000, "-0"}));

// Fixed notation runs from 0.0001 up to 10^15, judged after the rounding.
INSTANTIATE_TEST_SUITE_P(NotationBoundaries, WritesText,
                         ::testing::Values(WriteCase{0x3F1A36E2EB1C432D, "0.0001"},
                                           WriteCase{0x3F30624DD2F1A9FC, "0.00025"},
                                           WriteCase{0x3F202E4B6CE5DC68, "0.00012345"},
                                           WriteCase{0x3F202E85BE180B74, "0.000123456789012346"},
                                           WriteCase{0x3EE4F8B588E368F1, "1E-5"},
                                           WriteCase{0x3EEF75104D551D69, "1.5E-5"},
                                           WriteCase{0x3F1A36E2EB1C432C, "0.0001"},
                                           WriteCase{0x3F1A36E2EB1C4329, "9.99999999999999E-5"},
                                           WriteCase{0x42D6BCC41E900000, "100000000000000"},
                                           WriteCase{0x430C6BF52633FFF8, "999999999999999"},
                                           WriteCase{0x430C6BF52633FFFB, "999999999999999"},
                                           WriteCase{0x430C6BF52633FFFF, "1E15"},
                                           WriteCase{0x430C6BF526340000, "1E15"},
                                           WriteCase{0x4341C37937E08000, "1E16"},
                                           WriteCase{0x444B1AE4D6E2EF50, "1E21"},
                                           WriteCase{0x42DC12218377DE66, "123456789012346"}));

// The digits are those of the scaled double, whose 16th digit can differ from
// the exact value's.
INSTANTIATE_TEST_SUITE_P(ScaledDigits, WritesText,
                         ::testing::Values(WriteCase{0x43118B54F22AEAD4, "1.23456789012344E15"},
                                           WriteCase{0x406EF19527C515AE, "247.54945744031"}));

INSTANTIATE_TEST_SUITE_P(Extremes, WritesText,
                         ::testing::Values(WriteCase{0x0000000000000001, "4.94065645841247E-324"},
                                           WriteCase{0x000FFFFFFFFFFFFF, "2.2250738585072E-308"},
                                           WriteCase{0x7FEFFFFFFFFFFFFF, "1.79769313486232E308"},
                                           WriteCase{0x7FF0000000000000, "INF"},
                                           WriteCase{0xFFF0000000000000, "-INF"},
                                           WriteCase{0x7FF8000000000000, "NAN"},
                                           // A NaN never counts as negative, whatever its sign bit.
                                           WriteCase{0xFFF8000000000001, "NAN"}));

TEST(DecimalSeparator, OnlyTheFormatsSeparatorIsWritten) {
  const NumberFormat comma{','};
  EXPECT_EQ(FormatDecimal(12.5, comma), u"12,5");
  EXPECT_EQ(FormatDecimal(-0.00025, comma), u"-0,00025");
  EXPECT_EQ(FormatDecimal(FromBits(0x3EEF75104D551D69), comma), u"1,5E-5");
  EXPECT_EQ(FormatDecimal(1e20, comma), u"1E20");
}

// Draws doubles with a base-two exponent in [low, high], random sign and
// fraction bits.
class DoubleSource {
public:
  DoubleSource(int low, int high) : exponent_(low + 1023, high + 1023) {}
  double operator()() {
    const uint64_t bits = (random_() & ((uint64_t{1} << 52) - 1)) |
                          (static_cast<uint64_t>(exponent_(random_)) << 52) |
                          (random_() & (uint64_t{1} << 63));
    return FromBits(bits);
  }

private:
  std::mt19937_64 random_{20261215};
  std::uniform_int_distribution<int> exponent_;
};

// 15 significant digits, rounded from the scaled value: read back, the text
// lies within 0.575 units of the 15th digit of the value, which is less than
// 6E-15 of the value itself.
void ExpectCloseReadBack(double value, const std::u16string& text, double relative) {
  const double back = ParseDecimal(text, kZtqFormat);
  EXPECT_LE(std::fabs(back - value), relative * std::fabs(value))
      << Describe(value) << " written " << ToUtf8(text) << " reads " << Describe(back);
}

TEST(FormatDecimalSweep, FixedNotationTextReadsBackAndWritesTheSame) {
  // 2^-13 to 2^49: well inside 0.0001 .. 10^15.
  DoubleSource source(-13, 48);
  for (int i = 0; i < 200000; ++i) {
    const double value = source();
    const std::u16string text = FormatDecimal(value, kZtqFormat);
    ASSERT_EQ(text.find(u'E'), text.npos) << Describe(value) << " written " << ToUtf8(text);
    ExpectCloseReadBack(value, text, 6e-15);
    ASSERT_EQ(FormatDecimal(ParseDecimal(text, kZtqFormat), kZtqFormat), text) << Describe(value);
  }
}

// For these two binary exponents the decimal estimate is one too large and
// the first scaling falls short of 18 digits.
TEST(FormatDecimalSweep, TooLargeEstimateStillLeadsWithNonZeroDigit) {
  for (const int e2 : {-877, -681}) {
    DoubleSource source(e2, e2);
    for (int i = 0; i < 20000; ++i) {
      const double value = source();
      const std::u16string text = FormatDecimal(value, kZtqFormat);
      const size_t first = text[0] == u'-' ? 1 : 0;
      ASSERT_TRUE(text[first] >= u'1' && text[first] <= u'9')
          << Describe(value) << " written " << ToUtf8(text);
      // Far from 1, the tables' rounding adds a few units in the last place.
      ExpectCloseReadBack(value, text, 1e-14);
    }
  }
}

} // namespace
} // namespace vorlo
