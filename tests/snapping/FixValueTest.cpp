// Snapping one coordinate attribute: the value written back, the log line,
// which text is replaced, and the errors that leave nothing logged.
#include "snapping/FixValue.h"

#include "RecordingLog.h"
#include "base/Errors.h"
#include "base/Utf8.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlo {
namespace {

using testing::RecordingLog;

// Builds the expected log entry from the case's texts as they are. Nothing is computed, so a wrong
// digit or a lost sign shows as a difference.
std::string LogLine(std::u16string_view name, std::u16string_view original,
                    std::u16string_view updated) {
  return "  Value: " + ToUtf8(name) + ", Original: " + ToUtf8(original) +
         ", Updated: " + ToUtf8(updated);
}

// The message of the E that call throws, in UTF-8 for readable failures;
// nothing when it returns.
template <class E, class F> std::optional<std::string> ThrownMessage(F&& call) {
  // Only E and what derives from it is caught; an error of another type leaves the function and
  // fails the test. A call that returns gives nullopt, which equals no message, so a missing error
  // fails the comparison as well.
  try {
    call();
  } catch (const E& e) {
    return ToUtf8(e.Message());
  }
  return std::nullopt;
}

// The value is the attribute's text in the line, original the same number parsed and written out
// again. They differ where the text has more digits than the writer gives: 12.399999618530273 is
// logged as 12.3999996185303, with 15 significant digits. dv divides one unit into grid steps, so
// 10 means steps of 0.1 and 8 means steps of 0.125.
struct SnapCase {
  std::u16string value;
  int32_t dv;
  std::u16string original; // as logged
  std::u16string updated;  // as logged and written back
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type it prints; without it a failing case would be shown as raw bytes.
void PrintTo(const SnapCase& c, std::ostream* out) {
  *out << ToUtf8(c.value) << " on 1/" << c.dv << " -> " << ToUtf8(c.updated);
}

class SnapsValue : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapsValue, WritesBackAndLogsOnce) {
  const SnapCase& c = GetParam();
  // The neighbours m41 and m43 hold 0.31, which would become 0.3 on a tenth grid. They must come
  // back unchanged, which shows that only the named attribute is touched.
  const std::u16string head = u"  <translation m41=\"0.31\" m42=\"";
  const std::u16string tail = u"\" m43=\"0.31\" />";
  RecordingLog log;
  EXPECT_EQ(ToUtf8(FixValue(head + c.value + tail, u"m42", c.dv, kZtqFormat, log)),
            ToUtf8(head + c.updated + tail));
  EXPECT_EQ(log.lines, std::vector<std::string>{LogLine(u"m42", c.original, c.updated)});
}

// For 0.96, times 10 is 9.6, the nearest whole number is 10, and 10 / 10 is written as 1. For
// -0.02 the product -0.2 lands on zero, written without a sign. 0.25 has to go down to 0.2, not up
// to 0.3. The last three have more digits than the log shows and still reach the short grid value.
INSTANTIATE_TEST_SUITE_P(
    TenthGrid, SnapsValue,
    ::testing::Values(
        SnapCase{u"0.96", 10, u"0.96", u"1"}, SnapCase{u"-0.34", 10, u"-0.34", u"-0.3"},
        SnapCase{u"1.2345", 10, u"1.2345", u"1.2"}, SnapCase{u"12.04", 10, u"12.04", u"12"},
        SnapCase{u"-0.02", 10, u"-0.02", u"0"}, SnapCase{u"0.25", 10, u"0.25", u"0.2"},
        SnapCase{u"12.399999618530273", 10, u"12.3999996185303", u"12.4"},
        SnapCase{u"7.8000001907348633", 10, u"7.80000019073486", u"7.8"},
        SnapCase{u"-0.96000003814697266", 10, u"-0.960000038146973", u"-1"}));

// Midway in decimal is not midway in binary; these stay where they are.
INSTANTIATE_TEST_SUITE_P(Midway, SnapsValue,
                         ::testing::Values(SnapCase{u"0.05", 10, u"0.05", u"0.05"},
                                           SnapCase{u"0.15", 10, u"0.15", u"0.15"},
                                           SnapCase{u"0.35", 10, u"0.35", u"0.35"},
                                           SnapCase{u"-0.05", 10, u"-0.05", u"-0.05"},
                                           SnapCase{u"2.55", 10, u"2.55", u"2.55"},
                                           SnapCase{u"-1.95", 10, u"-1.95", u"-1.95"},
                                           SnapCase{u"0.1", 5, u"0.1", u"0.1"},
                                           SnapCase{u"0.3", 5, u"0.3", u"0.3"},
                                           SnapCase{u"0.1875", 8, u"0.1875", u"0.1875"},
                                           SnapCase{u"0.0625", 8, u"0.0625", u"0.0625"}));

// With dv 5 the step is 0.2: 0.29 times 5 is 1.45, nearest 1, which gives 0.2. With dv 8 the step
// is 0.125: 0.06 times 8 is 0.48, nearest 0.
INSTANTIATE_TEST_SUITE_P(OtherGrids, SnapsValue,
                         ::testing::Values(SnapCase{u"0.29", 5, u"0.29", u"0.2"},
                                           SnapCase{u"-3.2000000476837158", 5, u"-3.20000004768372",
                                                    u"-3.2"},
                                           SnapCase{u"0.06", 8, u"0.06", u"0"}));

// Values that do not move are still rewritten in the form the writer gives.
INSTANTIATE_TEST_SUITE_P(
    RewrittenForm, SnapsValue,
    ::testing::Values(SnapCase{u"1.50", 10, u"1.5", u"1.5"}, SnapCase{u"2.0", 8, u"2", u"2"},
                      SnapCase{u"0.3", 10, u"0.3", u"0.3"},
                      SnapCase{u"0.30000000000000004", 10, u"0.3", u"0.3"},
                      SnapCase{u"-0", 10, u"-0", u"-0"}, SnapCase{u"-0.0", 10, u"-0", u"-0"},
                      SnapCase{u"0.00001", 10, u"1E-5", u"0"}, SnapCase{u".", 10, u"0", u"0"}));

// Only the low 32 bits of the grid index count: a product rounding to 2^31
// gives a grid point far off, so the value stays; -2^31 still fits.
INSTANTIATE_TEST_SUITE_P(
    LargeValues, SnapsValue,
    ::testing::Values(SnapCase{u"214748364.775", 10, u"214748364.775", u"214748364.775"},
                      SnapCase{u"-214748364.84", 10, u"-214748364.84", u"-214748364.8"},
                      SnapCase{u"429496730.1", 10, u"429496730.1", u"429496730.1"},
                      // The product is exactly -2^63, the one magnitude of 2^63 allowed.
                      SnapCase{u"-8589934592", 1073741824, u"-8589934592", u"-8589934592"}));

struct ReplaceCase {
  std::u16string line;
  std::u16string expected;
  std::string logged;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
  *out << ToUtf8(c.line);
}

class ReplacesAttributeText : public ::testing::TestWithParam<ReplaceCase> {};

// The value comes from the first place where m41 stands as a whole name. Its old text, from the
// name to the closing quote, is then replaced wherever it stands as a whole name in the line.
// However many places change, one entry is logged.
TEST_P(ReplacesAttributeText, EveryIdenticalOccurrenceOnly) {
  const ReplaceCase& c = GetParam();
  RecordingLog log;
  EXPECT_EQ(ToUtf8(FixValue(c.line, u"m41", 10, kZtqFormat, log)), ToUtf8(c.expected));
  EXPECT_EQ(log.lines, std::vector<std::string>{c.logged});
}

// In the second case m41="0.7" is a different text from m41="0.31" and stays, although the name is
// the same. The third has no gap between its texts, and all three must still change.
INSTANTIATE_TEST_SUITE_P(
    Occurrences, ReplacesAttributeText,
    ::testing::Values(
        ReplaceCase{u"<t m41=\"0.31\" a=\"1\" m41=\"0.31\"/>",
                    u"<t m41=\"0.3\" a=\"1\" m41=\"0.3\"/>", LogLine(u"m41", u"0.31", u"0.3")},
        ReplaceCase{u"<t m41=\"0.31\" m41=\"0.7\"/>", u"<t m41=\"0.3\" m41=\"0.7\"/>",
                    LogLine(u"m41", u"0.31", u"0.3")},
        ReplaceCase{u"m41=\"0.31\"m41=\"0.31\"m41=\"0.31\"", u"m41=\"0.3\"m41=\"0.3\"m41=\"0.3\"",
                    LogLine(u"m41", u"0.31", u"0.3")},
        // The old text includes the two characters after the name.
        ReplaceCase{u"<t m41=\"0.31\" m41:\"0.31\"/>", u"<t m41=\"0.3\" m41:\"0.31\"/>",
                    LogLine(u"m41", u"0.31", u"0.3")}));

// Any character beyond ASCII before the name, in the text's own UTF-16,
// makes it part of a longer name, where the name is looked for and where its
// text is replaced.
INSTANTIATE_TEST_SUITE_P(
    LongerNames, ReplacesAttributeText,
    ::testing::Values(ReplaceCase{u"<t \u4E0Am41=\"0.31\" m41=\"0.31\"/>",
                                  u"<t \u4E0Am41=\"0.31\" m41=\"0.3\"/>",
                                  LogLine(u"m41", u"0.31", u"0.3")},
                      ReplaceCase{u"<t m41=\"0.31\" \u040Am41=\"0.31\" \u0A0Am41=\"0.31\"/>",
                                  u"<t m41=\"0.3\" \u040Am41=\"0.31\" \u0A0Am41=\"0.31\"/>",
                                  LogLine(u"m41", u"0.31", u"0.3")},
                      ReplaceCase{u"<t m41:x=\"0.31\" \u00E9m41=\"1\" m41=\"0.31\"/>",
                                  u"<t m41:x=\"0.31\" \u00E9m41=\"1\" m41=\"0.3\"/>",
                                  LogLine(u"m41", u"0.31", u"0.3")}));

// The two characters after the name are looked at only for whether they go
// on with the name; the new text has =" there.
INSTANTIATE_TEST_SUITE_P(
    UnexaminedCharacters, ReplacesAttributeText,
    ::testing::Values(
        ReplaceCase{u"<t m41:\"12\" x m41:\"12\"/>", u"<t m41=\"12\" x m41=\"12\"/>",
                    LogLine(u"m41", u"12", u"12")},
        ReplaceCase{u"<t m41 \"5\"/>", u"<t m41=\"5\"/>", LogLine(u"m41", u"5", u"5")},
        ReplaceCase{u"m41#b0.31\"", u"m41=\"0.3\"", LogLine(u"m41", u"0.31", u"0.3")},
        // The first occurrence counts, even inside another value.
        ReplaceCase{u"<t id=\"m41 12\" m41=\"0.31\"/>", u"<t id=\"m41=\"2\" m41=\"0.31\"/>",
                    LogLine(u"m41", u"2", u"2")}));

TEST(FixValue, AbsentOrDifferentlyCasedNameLeavesLineAndLog) {
  RecordingLog log;
  // Three near misses: another case, a name cut short and a name split by a space. 0.31 would
  // change on this grid, so a wrong match would show in the returned line.
  const std::u16string line = u"<translation M41=\"0.31\" m4=\"0.31\" m4 1=\"0.31\"/>";
  EXPECT_EQ(FixValue(line, u"m41", 10, kZtqFormat, log), line);
  EXPECT_EQ(FixValue(u"", u"m41", 10, kZtqFormat, log), u"");
  EXPECT_TRUE(log.lines.empty());
}

// The message quotes the text taken as the value, untrimmed, so each case also pins down where
// that text starts and ends.
struct FailCase {
  std::u16string line;
  std::u16string message;
};

void PrintTo(const FailCase& c, std::ostream* out) {
  *out << ToUtf8(c.line);
}

class RefusesValueText : public ::testing::TestWithParam<FailCase> {};

TEST_P(RefusesValueText, WithConversionErrorAndNoLog) {
  const FailCase& c = GetParam();
  RecordingLog log;
  EXPECT_EQ(ThrownMessage<ConversionError>([&] { FixValue(c.line, u"m41", 10, kZtqFormat, log); }),
            ToUtf8(c.message));
  EXPECT_TRUE(log.lines.empty());
}

// Shared by the cases that yield no value text: nothing between the quotes, no closing quote, or a
// line that ends too early.
constexpr const char16_t* kEmptyMessage = u"'' is not a valid floating point value";

// The value starts two characters after the name and runs to the next quote. In m41 = "3" those
// two are a space and the equals sign, so the value is the single space before the quote. In the
// last case the m41 inside the name attribute is met first; skipping the hyphen and the quote
// leaves ' m41=' as the value.
INSTANTIATE_TEST_SUITE_P(
    ValueTexts, RefusesValueText,
    ::testing::Values(FailCase{u"<t m41=\"0.5 />", kEmptyMessage},
                      FailCase{u"<t m41=\"\" m42=\"1\"/>", kEmptyMessage},
                      FailCase{u"<t m41=\"", kEmptyMessage}, FailCase{u"<t m41", kEmptyMessage},
                      FailCase{u"<t m41=\" \"/>", u"' ' is not a valid floating point value"},
                      FailCase{u"<t m41 = \"3\"/>", u"' ' is not a valid floating point value"},
                      FailCase{u"<t m41=\"1,5\"/>", u"'1,5' is not a valid floating point value"},
                      FailCase{u"<t m41=\" 1.5 x\"/>",
                               u"' 1.5 x' is not a valid floating point value"},
                      FailCase{u"<t name=\"m41-\" m41=\"0.31\"/>",
                               u"' m41=' is not a valid floating point value"}));

// The flag is true where value times dv leaves the range of a double, false where the product is
// finite but does not fit a signed 64-bit integer.
struct ArithmeticCase {
  std::u16string value;
  int32_t dv;
  bool overflow; // else an invalid operation
};

void PrintTo(const ArithmeticCase& c, std::ostream* out) {
  *out << ToUtf8(c.value) << " on 1/" << c.dv;
}

class FailsArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(FailsArithmetic, WithItsErrorAndNoLog) {
  const ArithmeticCase& c = GetParam();
  RecordingLog log;
  const auto snap = [&] {
    FixValue(u"<t m41=\"" + c.value + u"\"/>", u"m41", c.dv, kZtqFormat, log);
  };
  if (c.overflow) {
    EXPECT_EQ(ThrownMessage<FloatOverflow>(snap), "Floating point overflow");
  } else {
    EXPECT_EQ(ThrownMessage<InvalidOperation>(snap), "Invalid floating point operation");
  }
  EXPECT_TRUE(log.lines.empty());
}

// 1E18 times 10 is 1E19, a valid double but above 2^63, about 9.22E18, so the operation is
// invalid. 8589934592 is 2^33 and 1073741824 is 2^30, which makes the product 2^63 itself. 1E308
// times 10 passes the largest double, about 1.8E308, and overflows.
INSTANTIATE_TEST_SUITE_P(LargeProducts, FailsArithmetic,
                         ::testing::Values(ArithmeticCase{u"1E18", 10, false},
                                           ArithmeticCase{u"-1E19", 1, false},
                                           // Exactly 2^63, one past the largest 64-bit integer.
                                           ArithmeticCase{u"8589934592", 1073741824, false},
                                           ArithmeticCase{u"1E308", 10, true},
                                           ArithmeticCase{u"-1.7E308", 5, true}));

// Both start and expected count from 1, which leaves 0 free to mean not found.
struct FindCase {
  std::string text;
  size_t start;
  size_t expected;
};

void PrintTo(const FindCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" from " << c.start;
}

class FindsQuote : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindsQuote, AtOrAfterStart) {
  const FindCase& c = GetParam();
  // The texts are ASCII, so each byte becomes one UTF-16 unit and positions stay the same.
  const std::u16string wide = FromUtf8(c.text);
  EXPECT_EQ(FindChar(std::u16string_view(wide), u'"', c.start), c.expected);
}

// In a"b" the quotes are at 2 and 4. A start on a quote finds that quote, a start at 3 goes on to
// 4, and starts at 5 and 99, past the four characters, give 0.
INSTANTIATE_TEST_SUITE_P(Positions, FindsQuote,
                         ::testing::Values(FindCase{"a\"b\"", 1, 2}, FindCase{"a\"b\"", 2, 2},
                                           FindCase{"a\"b\"", 3, 4}, FindCase{"a\"b\"", 4, 4},
                                           FindCase{"a\"b\"", 5, 0}, FindCase{"a\"b\"", 99, 0},
                                           FindCase{"abc", 1, 0}, FindCase{"", 1, 0},
                                           FindCase{"\"", 1, 1}));

} // namespace
} // namespace vorlo
