// The byte-level snapping of code-page lines against the reference on the
// decoded text: the same bytes, the same log, the same error.
#include "FixValueInPlace.h"

#include "Errors.h"
#include "FixValue.h"
#include "RecordingHost.h"
#include "Utf8.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace vorlo {
namespace {

using testing::RecordingHost;

const TFormatSettings fs{u'.', u' '};

// What one attribute sequence did: the bytes it ended with or the error it
// stopped with, and the log either way.
struct Outcome {
  std::string line;
  std::string error; // type and message, empty when none
  std::vector<std::u16string> log;
};

std::string Describe(const Error& e) {
  return std::string(typeid(e).name()) + ": " + ToUtf8(e.Message());
}

// The three calls a fix run makes for one translation line.
Outcome ViaDecodedText(const std::string& bytes) {
  Outcome outcome;
  RecordingHost host;
  try {
    std::u16string line = DecodeSystemText(bytes);
    line = FixValue(line, u"m41", 10, fs, host);
    line = FixValue(line, u"m42", 5, fs, host);
    line = FixValue(line, u"m43", 10, fs, host);
    outcome.line = EncodeSystemText(line);
  } catch (const Error& e) {
    outcome.error = Describe(e);
  }
  outcome.log = host.log;
  return outcome;
}

Outcome InPlace(const std::string& bytes) {
  Outcome outcome;
  RecordingHost host;
  std::string scratch;
  try {
    std::string line = bytes;
    LineSearch search;
    FixValueInPlace(line, "m41", MakeGrid(10), fs, host, scratch, search);
    FixValueInPlace(line, "m42", MakeGrid(5), fs, host, scratch, search);
    FixValueInPlace(line, "m43", MakeGrid(10), fs, host, scratch, search);
    outcome.line = line;
  } catch (const Error& e) {
    outcome.error = Describe(e);
  }
  outcome.log = host.log;
  return outcome;
}

class InPlaceMatchesDecoded : public ::testing::TestWithParam<std::string> {};

TEST_P(InPlaceMatchesDecoded, BytesLogAndError) {
  const Outcome expected = ViaDecodedText(GetParam());
  const Outcome actual = InPlace(GetParam());
  EXPECT_EQ(actual.line, expected.line);
  EXPECT_EQ(actual.error, expected.error);
  EXPECT_EQ(actual.log, expected.log);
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
                      "<t m41m42.51\" m42=\"0.29\" m43=\"1.5\"/>",
                      "m41=\"0.96\" m41=\"0.96\" m42=\"0.29\" m42=\"0.29\" m43=\"1.5\"m43=\"1.5\"",
                      "m4m4m41=\"1.01\"m43=\"2.02\"m42=\"0.39\"m41=\"1.01\"",
                      "m41=\"0.96\" 1=\"5\" m42=\"0.29\" 2=\"0.29\" m43", "m4", "m43=\"0.31\"",
                      "m4 m41 m42 m43"));

// A search carried through a line whose names begin with other bytes in
// between: a shorter replacement moves a later name before the place where
// "m4" stood, and a name sharing only the first byte has its own place.
TEST(FixValueInPlace, SearchCarriedPastOtherNames) {
  struct Case {
    std::string line;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"x=\"1.0000000000000000\" m41=\"1\" m42=\"2.01\"", {"m41", "x", "m42"}},
      {"mz=\"1.01\" m41=\"2\" mz=\"1.01\"", {"m41", "mz", "m41"}},
      {"m42=\"0.31\" q=\"1.0000000000000000\" m41=\"1\"", {"m41", "q", "m42"}},
  };
  for (const Case& c : cases) {
    RecordingHost expectedHost;
    std::u16string expected = DecodeSystemText(c.line);
    for (const std::string& name : c.names) {
      expected = FixValue(expected, DecodeSystemText(name), 10, fs, expectedHost);
    }
    RecordingHost host;
    std::string line = c.line;
    std::string scratch;
    LineSearch search;
    for (const std::string& name : c.names) {
      FixValueInPlace(line, name, MakeGrid(10), fs, host, scratch, search);
    }
    EXPECT_EQ(line, EncodeSystemText(expected)) << c.line;
    EXPECT_EQ(host.log, expectedHost.log) << c.line;
  }
}

TEST(FixValueInPlace, ConversionErrorDecodesTheValueText) {
  RecordingHost host;
  std::string line = "<t m41=\"1\xB2\x80\"/>";
  std::string scratch;
  LineSearch search;
  try {
    FixValueInPlace(line, "m41", MakeGrid(10), fs, host, scratch, search);
    FAIL() << "accepted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'1\u00B2\u20AC' is not a valid floating point value");
  }
  EXPECT_TRUE(host.log.empty());
}

} // namespace
} // namespace vorlo
