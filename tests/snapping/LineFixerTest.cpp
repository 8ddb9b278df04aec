// The byte-level snapping of code-page lines against the literal one on the
// decoded text: the same bytes, the same log, the same error, the same count.
#include "snapping/LineFixer.h"

#include "RecordingLog.h"
#include "base/Errors.h"
#include "base/Utf8.h"
#include "base/Windows1252.h"
#include "snapping/DecodedLineFixer.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vorlo {
namespace {

using testing::RecordingLog;

const Windows1252 kCodePage;

// The attributes a fix run snaps on a translation line in mode KK.
const Attribute kTranslation[] = {{"m41", 10}, {"m42", 5}, {"m43", 10}};

// What one attribute sequence did: the bytes it ended with or the error it
// stopped with, and the log either way.
struct Outcome {
  std::string line;
  std::string error; // type and message, empty when none
  std::vector<std::string> log;
  uint64_t changedValues = 0;
};

std::string Describe(const Error& e) {
  return std::string(typeid(e).name()) + ": " + ToUtf8(e.Message());
}

Outcome ViaDecodedText(const std::string& bytes, std::span<const Attribute> attributes) {
  Outcome outcome;
  RecordingLog log;
  DecodedLineFixer fixer(attributes, kZtqFormat, kCodePage, log);
  try {
    outcome.line = fixer.Fix(kCodePage.Decode(bytes));
  } catch (const Error& e) {
    outcome.error = Describe(e);
  }
  outcome.changedValues = fixer.ChangedValues();
  outcome.log = log.lines;
  return outcome;
}

Outcome InPlace(const std::string& bytes, std::span<const Attribute> attributes) {
  Outcome outcome;
  RecordingLog log;
  LineFixer fixer(attributes, kZtqFormat, kCodePage, log);
  try {
    std::string line = bytes;
    fixer.Fix(line);
    outcome.line = line;
  } catch (const Error& e) {
    outcome.error = Describe(e);
  }
  outcome.changedValues = fixer.ChangedValues();
  outcome.log = log.lines;
  return outcome;
}

void ExpectSameOutcome(const std::string& line, std::span<const Attribute> attributes) {
  const Outcome expected = ViaDecodedText(line, attributes);
  const Outcome actual = InPlace(line, attributes);
  EXPECT_EQ(actual.line, expected.line) << line;
  EXPECT_EQ(actual.error, expected.error) << line;
  EXPECT_EQ(actual.log, expected.log) << line;
  EXPECT_EQ(actual.changedValues, expected.changedValues) << line;
}

class InPlaceMatchesDecoded : public ::testing::TestWithParam<std::string> {};

TEST_P(InPlaceMatchesDecoded, BytesLogAndError) {
  ExpectSameOutcome(GetParam(), kTranslation);
}

// The bytes of a literal, NULs included.
template <size_t N> std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

INSTANTIATE_TEST_SUITE_P(
    NonAsciiLines, InPlaceMatchesDecoded,
    ::testing::Values(
        // UTF-8 text read as single bytes, and the code page's C1 stand-ins.
        Bytes("\xC3\x84 <translation m41=\"0.96\" m42=\"0.29\" m43=\"1.50\" n=\"\xC3\xA9\"/>"),
        Bytes("\x80\x81\x8D\x8F\x90\x9D m42=\"-0.34\" m43=\"0.31\" \xFF\xFE"),
        Bytes("m43=\"0.31\" \x93q\x94 m43=\"0.31\" m41=\"-0\" \xE4"),
        // A NUL ends the number but stays part of the replaced text.
        Bytes("m41=\"12\0ab\" m43=\"1.04\0\""), Bytes("m41=\"1\" m42=\"x\0\""),
        Bytes("<t m41=\"0.31\" m42=\"1\xB2\"/>"), Bytes("<t m41=\"\xA0\x35\"/>"),
        Bytes("<t m41=\"2\" m42=\"4\" m43=\"1E308\" \xA9/>"), Bytes("no attributes \xE4\xF6\xFC")));

// Each search in a line starts where the first found "m4": names out of
// order, a replacement that swallows a later name, repeated texts, near
// misses and lines too short for a whole vector block.
INSTANTIATE_TEST_SUITE_P(
    SearchCarriedOver, InPlaceMatchesDecoded,
    ::testing::Values("<t m42=\"1.01\" m43=\"2.04\" m41=\"0.96\"/>",
                      "<t m41 m42.51\" m42=\"0.29\" m43=\"1.5\"/>",
                      "m41=\"0.96\" m41=\"0.96\" m42=\"0.29\" m42=\"0.29\" m43=\"1.5\"m43=\"1.5\"",
                      "m4m4m41=\"1.01\"m43=\"2.02\"m42=\"0.39\"m41=\"1.01\"",
                      "m41=\"0.96\" 1=\"5\" m42=\"0.29\" 2=\"0.29\" m43", "m4", "m43=\"0.31\"",
                      "m4 m41 m42 m43"));

// Points written from their number (decimal grids), by the formatter (moved
// values off such grids), or not written again (values that stay): wrapped
// grid indices, the ends of the index range and values that do not move.
INSTANTIATE_TEST_SUITE_P(
    WrittenValues, InPlaceMatchesDecoded,
    ::testing::Values("m41=\"214748364.775\" m42=\"429496729.59\" m43=\"-214748364.84\"",
                      "m41=\"-214748364.79\" m42=\"-429496729.61\" m43=\"214748364.69\"",
                      "m41=\"0.05\" m42=\"0.1\" m43=\"1e-300\"",
                      "m41=\"-0.04\" m42=\"0.04\" m43=\"99999999.96\"",
                      "m41=\"1E308\" m42=\"0\" m43=\"0\""));

// An attribute's name counts only where it is not part of a longer name, in
// the search and in the replacement alike, in both forms.
struct WholeNameCase {
  std::string line;
  std::string expected;
  std::vector<std::string> log;
  uint64_t changedValues;
};

void PrintTo(const WholeNameCase& c, std::ostream* out) {
  *out << c.line;
}

std::string LogLine(std::string_view name, std::string_view original, std::string_view updated) {
  return "  Value: " + std::string(name) + ", Original: " + std::string(original) +
         ", Updated: " + std::string(updated);
}

// The line's m41 snapped from original to updated, its text replaced changed
// times; no m42 or m43 in the line.
WholeNameCase M41(std::string line, std::string expected, std::string_view original,
                  std::string_view updated, uint64_t changed = 1) {
  return {std::move(line), std::move(expected), {LogLine("m41", original, updated)}, changed};
}

// A look-alike of m41 before the real one, with a value of its own.
WholeNameCase SkipsLookAlike(const std::string& lookAlike) {
  return M41("<t " + lookAlike + "=\"0.31\" m41=\"0.96\"/>",
             "<t " + lookAlike + "=\"0.31\" m41=\"1\"/>", "0.96", "1");
}

class FindsWholeNames : public ::testing::TestWithParam<WholeNameCase> {};

TEST_P(FindsWholeNames, InBothForms) {
  const WholeNameCase& c = GetParam();
  for (const Outcome& outcome :
       {InPlace(c.line, kTranslation), ViaDecodedText(c.line, kTranslation)}) {
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.line, c.expected);
    EXPECT_EQ(outcome.log, c.log);
    EXPECT_EQ(outcome.changedValues, c.changedValues);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LookAlikes, FindsWholeNames,
    ::testing::Values(
        WholeNameCase{
            "<translation xm41=\"1.0000001\" m41=\"5.0000001\" m42=\"2\" m43=\"3\"/>",
            "<translation xm41=\"1.0000001\" m41=\"5\" m42=\"2\" m43=\"3\"/>",
            {LogLine("m41", "5.0000001", "5"), LogLine("m42", "2", "2"), LogLine("m43", "3", "3")},
            1},
        SkipsLookAlike("Qm41"), SkipsLookAlike("7m41"), SkipsLookAlike("_m41"),
        SkipsLookAlike("-m41"), SkipsLookAlike(".m41"), SkipsLookAlike(":m41"),
        SkipsLookAlike("m41x"), SkipsLookAlike("m41Z"), SkipsLookAlike("m410"),
        SkipsLookAlike("m41_"), SkipsLookAlike("m41-x"), SkipsLookAlike("m41.x"),
        SkipsLookAlike("m41:x"), SkipsLookAlike("m41-_"), SkipsLookAlike("m41.:"),
        // é in Windows-1252 and in UTF-8, 上 in UTF-8: letters of a longer name.
        SkipsLookAlike("\xE9m41"), SkipsLookAlike("\xC3\xA9m41"),
        SkipsLookAlike("\xE4\xB8\x8Am41")));

// What may stand before and after a name; bytes beyond ASCII after it are no
// letters.
INSTANTIATE_TEST_SUITE_P(
    NameBounds, FindsWholeNames,
    ::testing::Values(
        M41("<t xm41=\"0.31\"m41=\"0.96\"/>", "<t xm41=\"0.31\"m41=\"1\"/>", "0.96", "1"),
        M41("<t xm41=\"0.31\" <m41=\"0.96\"/>", "<t xm41=\"0.31\" <m41=\"1\"/>", "0.96", "1"),
        M41("<t xm41=\"0.31\" m41\xE9\"0.96\"/>", "<t xm41=\"0.31\" m41=\"1\"/>", "0.96", "1"),
        // The two characters after the name are still not examined, beyond
        // whether a '-', '.' or ':' goes on with the name.
        M41("<t xm41=\"0.31\" m41:\"0.96\"/>", "<t xm41=\"0.31\" m41=\"1\"/>", "0.96", "1"),
        M41("<t xm41=\"0.31\" m41-\"0.96\"/>", "<t xm41=\"0.31\" m41=\"1\"/>", "0.96", "1"),
        M41("<t xm41=\"0.31\" m41.=0.96\"/>", "<t xm41=\"0.31\" m41=\"1\"/>", "0.96", "1"),
        M41("<t xm41=\"0.31\" m41 \"0.96\"/>", "<t xm41=\"0.31\" m41=\"1\"/>", "0.96", "1"),
        // A name inside an earlier value still counts.
        M41("<t note=\"xm41=1 m41 12\" m41=\"0.31\"/>", "<t note=\"xm41=1 m41=\"2\" m41=\"0.31\"/>",
            "2", "2")));

// A look-alike with the same text as the attribute keeps it; identical texts
// of the name itself are all replaced.
INSTANTIATE_TEST_SUITE_P(
    Replacement, FindsWholeNames,
    ::testing::Values(M41("<t xm41=\"0.31\" m41=\"0.31\"/>", "<t xm41=\"0.31\" m41=\"0.3\"/>",
                          "0.31", "0.3"),
                      M41("m41=\"0.31\" xm41=\"0.31\"", "m41=\"0.3\" xm41=\"0.31\"", "0.31", "0.3"),
                      M41("m41=\"0.31\" _m41=\"0.31\" \"m41=\"0.31\" m41=\"0.31\"x",
                          "m41=\"0.3\" _m41=\"0.31\" \"m41=\"0.3\" m41=\"0.3\"x", "0.31", "0.3", 3),
                      M41("m41=\"0.31\" \xE9m41=\"0.31\" \xE4\xB8\x8Am41=\"0.31\"",
                          "m41=\"0.3\" \xE9m41=\"0.31\" \xE4\xB8\x8Am41=\"0.31\"", "0.31", "0.3")));

// Other grids than the modes' and other names: a search carried through a
// line whose names begin with other bytes in between (a shorter replacement
// moves a later name before the place where "m4" stood; a name sharing only
// the first byte has its own place), and grids that are not decimal.
TEST(LineFixer, OtherNamesAndGrids) {
  struct Case {
    std::string line;
    std::vector<Attribute> attributes;
  };
  const Case cases[] = {
      {"x=\"1.0000000000000000\" m41=\"1\" m42=\"2.01\"", {{"m41", 10}, {"x", 10}, {"m42", 10}}},
      {"mz=\"1.01\" m41=\"2\" mz=\"1.01\"", {{"m41", 10}, {"mz", 10}, {"m41", 10}}},
      {"m42=\"0.31\" q=\"1.0000000000000000\" m41=\"1\"", {{"m41", 10}, {"q", 10}, {"m42", 10}}},
      {"m41=\"0.34\" m42=\"-2147483647.9\" m43=\"1.01\"", {{"m41", 3}, {"m42", 1}, {"m43", -4}}},
      {"m41=\"0.96\" m42=\"0.29\"", {{"m41", 10}, {"m42", 0}}},
      {"m41=\"0.96\"", {{"", 10}}},
  };
  for (const Case& c : cases) ExpectSameOutcome(c.line, c.attributes);
}

// The fixer's buffers carry over from line to line; each line comes out as
// if it were the first.
TEST(LineFixer, EachLineAsIfTheFirst) {
  const std::string lines[] = {
      "m41=\"0.96\" m41=\"0.96\" m42=\"0.29\" m43=\"1.04\" and a long tail of text to copy",
      "m42=\"1.01\"", "m41=\"\"", "m43=\"-0.34\" m41=\"7.8000001907348633\"", ""};
  RecordingLog log;
  LineFixer fixer(kTranslation, kZtqFormat, kCodePage, log);
  for (const std::string& text : lines) {
    SCOPED_TRACE(text);
    const Outcome expected = ViaDecodedText(text, kTranslation);
    log.lines.clear();
    std::string line = text;
    std::string error;
    try {
      fixer.Fix(line);
    } catch (const Error& e) {
      error = Describe(e);
    }
    EXPECT_EQ(error, expected.error);
    if (error.empty()) {
      EXPECT_EQ(line, expected.line);
    }
    EXPECT_EQ(log.lines, expected.log);
  }
}

TEST(LineFixer, ConversionErrorDecodesTheValueText) {
  RecordingLog log;
  LineFixer fixer(kTranslation, kZtqFormat, kCodePage, log);
  std::string line = "<t m41=\"1\xB2\x80\"/>";
  try {
    fixer.Fix(line);
    FAIL() << "accepted";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.Message(), u"'1\u00B2\u20AC' is not a valid floating point value");
  }
  EXPECT_TRUE(log.lines.empty());
}

// Log lines are UTF-8 whatever the code page holds: a name beyond ASCII
// comes out decoded.
TEST(LineFixer, LogIsUtf8) {
  RecordingLog log;
  const Attribute attributes[] = {{"\xE9\x80", 10}};
  LineFixer fixer(attributes, kZtqFormat, kCodePage, log);
  std::string line = "\xE9\x80=\"0.96\"";
  fixer.Fix(line);
  EXPECT_EQ(line, "\xE9\x80=\"1\"");
  EXPECT_EQ(log.lines,
            std::vector<std::string>{"  Value: \xC3\xA9\xE2\x82\xAC, Original: 0.96, Updated: 1"});
}

} // namespace
} // namespace vorlo
