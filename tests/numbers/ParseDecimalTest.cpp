// Reading decimal text: the exact bits each text gives, the texts refused, and
// the message that names them.
#include "numbers/ParseDecimal.h"

#include "DoubleBits.h"
#include "base/Errors.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace vorlo {
namespace {

using testing::BitsOf;
using testing::Describe;
using testing::FromBits;

// The byte form reads code-page lines; for ASCII text it must agree exactly.
std::optional<std::string> AsAscii(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    if (c >= 0x80) return std::nullopt;
    bytes += static_cast<char>(c);
  }
  return bytes;
}

// Every character below U+0100 as the byte of the same value.
std::string EncodeLatin1(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) bytes += static_cast<char>(c);
  return bytes;
}

struct ReadCase {
  std::u16string text;
  uint64_t bits;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << '"' << ToUtf8(c.text) << "\" -> " << Describe(FromBits(c.bits));
}

class ReadsText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsText, GivesExactBits) {
  const ReadCase& c = GetParam();
  const double value = ParseDecimal(c.text, kZtqFormat);
  EXPECT_EQ(BitsOf(value), c.bits) << Describe(value);
  if (const auto bytes = AsAscii(c.text)) {
    double fromBytes = -1.0;
    ASSERT_TRUE(TryParseDecimal(std::string_view(*bytes), kZtqFormat, fromBytes));
    EXPECT_EQ(BitsOf(fromBytes), c.bits) << Describe(fromBytes);
  }
}

const std::u16string kHundredZeros(100, u'0');

INSTANTIATE_TEST_SUITE_P(
    ShortTexts, ReadsText,
    ::testing::Values(
        ReadCase{u"12.345", 0x4028B0A3D70A3D71}, ReadCase{u"  -3.5  ", 0xC00C000000000000},
        ReadCase{u"00012.50", 0x4029000000000000}, ReadCase{u"5.", 0x4014000000000000},
        ReadCase{u".5", 0x3FE0000000000000}, ReadCase{u"1e5", 0x40F86A0000000000},
        ReadCase{u"1e+0005", 0x40F86A0000000000}, ReadCase{u"1.5E-3", 0x3F589374BC6A7EFA},
        // Leading zeros in the exponent count for nothing.
        ReadCase{u"1e0000000000000000000001", 0x4024000000000000}));

// No digit is required anywhere, and a minus sign survives a zero.
INSTANTIATE_TEST_SUITE_P(
    Zeros, ReadsText,
    ::testing::Values(ReadCase{u"-0", 0x8000000000000000}, ReadCase{u"-0.000", 0x8000000000000000},
                      ReadCase{u"-1E-400", 0x8000000000000000}, ReadCase{u".", 0},
                      ReadCase{u"+.", 0}, ReadCase{u"E", 0}, ReadCase{u"e5", 0},
                      ReadCase{u" .e ", 0}, ReadCase{u"-.", 0x8000000000000000},
                      // Only the end right after the sign fails; a blank there does not.
                      ReadCase{u"- ", 0x8000000000000000}, ReadCase{u"1e", 0x3FF0000000000000},
                      ReadCase{u"1E+", 0x3FF0000000000000}, ReadCase{u"1E-", 0x3FF0000000000000},
                      ReadCase{std::u16string(u"12\0abc", 6), 0x4028000000000000},
                      ReadCase{std::u16string(u"7 \0 x", 5), 0x401C000000000000}));

INSTANTIATE_TEST_SUITE_P(
    Extremes, ReadsText,
    ::testing::Values(ReadCase{u"1E308", 0x7FE1CCF385EBC8A0},
                      ReadCase{u"1E-320", 0x00000000000007E8}, ReadCase{u"1E-400", 0},
                      ReadCase{u"2E-324", 0}, ReadCase{u"1E-700", 0}, ReadCase{u"1E-65536", 0},
                      // 101 digits accumulate without overflow; the rounding of
                      // each step and of the scaling leaves it 4 units above the
                      // double nearest to 1E-200.
                      ReadCase{u"1" + kHundredZeros + u"E-300", 0x16687E92154EF7B0}));

// "0." followed by zeros, then 1: the fraction digits bring the saturated
// exponent back into range, so the cap at 1024 decides the value. 725
// fraction digits leave 10^299 (10^300 with one digit fewer); a cap moved
// either way gives 10^298 or 10^300 instead.
std::u16string TinyFraction(size_t zeros, std::u16string_view exponent) {
  return u"0." + std::u16string(zeros, u'0') + u"1E" + std::u16string(exponent);
}

INSTANTIATE_TEST_SUITE_P(
    ScalingLimits, ReadsText,
    ::testing::Values(ReadCase{u"0E631", 0},
                      ReadCase{TinyFraction(724, u"1024"), 0x7E031CFD3999F7B0},
                      ReadCase{TinyFraction(724, u"1025"), 0x7E031CFD3999F7B0},
                      ReadCase{TinyFraction(724, u"99999"), 0x7E031CFD3999F7B0},
                      ReadCase{TinyFraction(723, u"1024"), 0x7E37E43C8800759C}));

// Where the digit-by-digit rounding departs from the nearest double.
INSTANTIATE_TEST_SUITE_P(
    AccumulationRounding, ReadsText,
    ::testing::Values(ReadCase{u"0.1000000000000000055511151231257827", 0x3FB9999999999999},
                      ReadCase{u"123456789012345678901234567890", 0x45F8EE90FF6C373D},
                      ReadCase{u"9007199254740993", 0x4340000000000000},
                      // Held exactly by a double, yet the code is added before 48 is taken away.
                      ReadCase{u"9007199254740991", 0x4340000000000000},
                      ReadCase{u"2.2250738585072014E-308", 0x000FFFFFFFFFFFFF}));

class RejectsText : public ::testing::TestWithParam<std::u16string> {};

TEST_P(RejectsText, WithConversionErrorNamingWholeText) {
  const std::u16string& text = GetParam();
  try {
    const double value = ParseDecimal(text, kZtqFormat);
    ADD_FAILURE() << "accepted as " << Describe(value);
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.Message(), u"'" + text + u"' is not a valid floating point value");
  }
  if (const auto bytes = AsAscii(text)) {
    double value = 0.0;
    EXPECT_FALSE(TryParseDecimal(std::string_view(*bytes), kZtqFormat, value)) << Describe(value);
  }
}

INSTANTIATE_TEST_SUITE_P(NothingToRead, RejectsText,
                         ::testing::Values(u"", u"   ", u"+", u"-", u"  +",
                                           std::u16string(u"\0"
                                                          u"12",
                                                          3),
                                           std::u16string(u"-\0"
                                                          u"1",
                                                          3)));

INSTANTIATE_TEST_SUITE_P(Malformed, RejectsText,
                         ::testing::Values(u"1,5", u"1 000", u"1..2", u"1.2.3", u"1E5.5", u"--1",
                                           u"+-1", u"0x10", u"INF", u"NAN", u"1E+-2", u"1e5e"));

// Only U+0020 is a blank; other spaces and digits of other scripts are not.
INSTANTIATE_TEST_SUITE_P(ForeignCharacters, RejectsText,
                         ::testing::Values(u"\t1", u"1\t", u"\n1", u"1\r", u"1\u00A0", u"\u00A01",
                                           u"\uFF11\uFF12", u"1\u3000"));

// 1.7976931348623157E308 is the largest double, yet scaling its 17 digits
// overflows; from 10^632 on (0E632) and at the capped 1E65536 every value
// overflows before any multiplication, zero included; 401 fraction digits
// bring 1E1000 down to 10^599 only.
INSTANTIATE_TEST_SUITE_P(Overflow, RejectsText,
                         ::testing::Values(u"1E309", u"1.7976931348623157E308", u"0E632", u"0E650",
                                           u"0E700", u"1E65536", u"-1E309",
                                           u"1" + std::u16string(400, u'0') + u"E-300",
                                           TinyFraction(400, u"1000")));

TEST(ConversionError, MessageIsUtf16AndWhatIsUtf8) {
  const std::u16string text = u" \uFF11\u00E9 ";
  try {
    ParseDecimal(text, kZtqFormat);
    FAIL() << "accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), u"' \uFF11\u00E9 ' is not a valid floating point value");
    EXPECT_STREQ(e.what(), "' \xEF\xBC\x91\xC3\xA9 ' is not a valid floating point value");
  }
}

// The byte form reads digits several at a time, up to the end of the text;
// every run length, with every kind of byte after it, must read as the
// UTF-16 form reads it one character at a time.
TEST(ByteForm, AgreesOnDigitRunsOfEveryLength) {
  std::mt19937_64 random(7);
  const std::u16string followers[] = {u"", u"5", u"E-3", u" ", u"x", u"\u00B9", u"/"};
  for (int wholeDigits = 0; wholeDigits <= 24; ++wholeDigits) {
    for (int fractionDigits = -1; fractionDigits <= 24; ++fractionDigits) {
      for (const std::u16string& follower : followers) {
        std::u16string text = random() % 2 ? u"-" : u"";
        for (int i = 0; i < wholeDigits; ++i) text += static_cast<char16_t>(u'0' + random() % 10);
        if (fractionDigits >= 0) text += u'.';
        for (int i = 0; i < fractionDigits; ++i) {
          text += static_cast<char16_t>(u'0' + random() % 10);
        }
        text += follower;
        double wide = 0.0;
        double narrow = 0.0;
        const bool wideAccepted = TryParseDecimal(std::u16string_view(text), kZtqFormat, wide);
        const bool narrowAccepted =
            TryParseDecimal(std::string_view(EncodeLatin1(text)), kZtqFormat, narrow);
        ASSERT_EQ(narrowAccepted, wideAccepted) << ToUtf8(text);
        if (wideAccepted) {
          ASSERT_EQ(BitsOf(narrow), BitsOf(wide)) << ToUtf8(text);
        }
      }
    }
  }
}

TEST(DecimalSeparator, OnlyTheFormatsSeparatorIsRead) {
  const NumberFormat comma{','};
  EXPECT_EQ(ParseDecimal(u"12,5", comma), 12.5);
  EXPECT_EQ(ParseDecimal(u"-,25E1", comma), -2.5);
  EXPECT_THROW(ParseDecimal(u"12.5", comma), ConversionError);
  EXPECT_THROW(ParseDecimal(u"1.000", comma), ConversionError);
}

} // namespace
} // namespace vorlo
