// Runs in a code page whose characters may take two bytes: translation lines
// are decoded, fixed and encoded as the system's conversions would, tags are
// found in the decoded text, and all other lines keep their bytes.
#include "RunFixture.h"
#include "base/Windows1252.h"

#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

using namespace std::string_literals;

// A double-byte code page in the manner of Shift-JIS: 0x81..0xFE lead a
// character and take the byte after them, whatever it is; a lead byte at the
// end of a line is an invalid sequence, decoded as U+30FB.
class LeadByteCodePage final : public CodePage {
public:
  std::u16string Decode(std::string_view bytes) const override {
    std::u16string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b < 0x81 || b == 0xFF) {
        text += b < 0x80 ? char16_t(b) : b == 0x80 ? u'\u20AC' : u'\uF8F3';
      } else if (i + 1 == bytes.size()) {
        text += u'\u30FB';
      } else {
        text += static_cast<char16_t>(kDoubleBase + ((b - 0x81) << 8) +
                                      static_cast<unsigned char>(bytes[++i]));
      }
    }
    return text;
  }
  std::string Encode(std::u16string_view text) const override {
    std::string bytes;
    for (const char16_t c : text) {
      if (c < 0x80) {
        bytes += static_cast<char>(c);
      } else if (c == u'\u20AC' || c == u'\uF8F3') {
        bytes += c == u'\u20AC' ? '\x80' : '\xFF';
      } else if (c >= kDoubleBase && c < kDoubleBase + (0x7E << 8)) {
        bytes += static_cast<char>(0x81 + ((c - kDoubleBase) >> 8));
        bytes += static_cast<char>((c - kDoubleBase) & 0xFF);
      } else {
        bytes += '?';
      }
    }
    return bytes;
  }
  bool OneBytePerCharacter() const override { return false; }

private:
  static constexpr char16_t kDoubleBase = 0x4E00;
};

const LeadByteCodePage kLeadBytes;

struct DecodedCase {
  const char* title;
  std::string input;
  std::string output;
  std::vector<std::string> log; // between "Opened: " and the summary
};

void PrintTo(const DecodedCase& c, std::ostream* os) {
  *os << c.title;
}

class DecodedRun : public RunFixture, public ::testing::WithParamInterface<DecodedCase> {
protected:
  DecodedRun() { codePage = &kLeadBytes; }
};

TEST_P(DecodedRun, WritesWhatTheConversionsGive) {
  const DecodedCase& c = GetParam();
  const auto input = folder / "house.ztq";
  WriteBytes(input, c.input);

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), c.output);
  ASSERT_GE(host.log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(host.log.begin() + 1, host.log.end() - 3), c.log);
}

const DecodedCase kDecodedCases[] = {
    // A lead byte takes the "<" after it: no section starts, nothing is fixed.
    {"LeadByteHidesTheTag",
     "\x81<stones>\n<translation m41=\"0.96\"/>\n",
     "\x81<stones>\r\n<translation m41=\"0.96\"/>\r\n",
     {}},
    // ... and the "m" of the first name, so the second occurrence is fixed.
    {"LeadByteHidesAName",
     "<stones>\n<translation \x81m41=\"0.96\" m41=\"0.31\"/>\n",
     "<stones>\r\n<translation \x81m41=\"0.96\" m41=\"0.3\"/>\r\n",
     {"Found: 2", "  Value: m41, Original: 0.31, Updated: 0.3"}},
    // Two-byte characters around a value come back as they were; one that
    // cannot be decoded comes back as the code page's default character.
    {"CharactersAroundAValue",
     "<stones>\n<translation n=\"\x82\x41\x80\xFF\" m42=\"0.29\"/> \x81\n\x81\n",
     "<stones>\r\n<translation n=\"\x82\x41\x80\xFF\" m42=\"0.2\"/> ?\r\n\x81\r\n",
     {"Found: 2", "  Value: m42, Original: 0.29, Updated: 0.2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DecodedRun, ::testing::ValuesIn(kDecodedCases),
                         [](const auto& param) { return std::string(param.param.title); });

TEST_F(DecodedRun, ValueErrorShowsTheDecodedText) {
  const auto input = folder / "house.ztq";
  WriteBytes(input, "<stones>\n<translation m41=\"1\x82\x41\"/>\n");

  EXPECT_EQ(Fix(input), ToUtf8(u"'1\u4F41' is not a valid floating point value"));
  EXPECT_EQ(host.log.back(), "Found: 2");
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
}

// On ASCII text the decoded way and the bytes agree: output, log and counts,
// of a fix and of a check.
TEST_F(DecodedRun, AgreesWithBytesOnAscii) {
  std::string input = "</stones>\n<translation m41=\"0.96\"/>\n<stones>\r\n";
  for (int i = 0; i < 200; ++i) {
    input += "<translation m41=\"" + std::to_string(i * 0.37) + "\" m42=\"" +
             std::to_string(i * -1.01) + "\" m43=\"" + std::to_string(i) + ".04\" m41=\"" +
             std::to_string(i * 0.37) + "\"/>\n" + (i % 50 == 7 ? "</stones>x<stones>\r\n" : "");
  }
  const auto path = folder / "house.ztq";
  WriteBytes(path, input + "\r\x1a");

  for (const RunKind kind : {RunKind::Fix, RunKind::Check}) {
    ASSERT_EQ(Fix(path, {kind}), "");
    const std::vector<std::string> decodedLog = host.log;
    const RunCounts decodedCounts = counts;
    host.log.clear();
    codePage = nullptr;
    ASSERT_EQ(Fix(path, {kind}), "");
    codePage = &kLeadBytes;

    EXPECT_EQ(decodedLog, host.log);
    EXPECT_EQ(decodedCounts.lines, counts.lines);
    EXPECT_EQ(decodedCounts.translationLines, counts.translationLines);
    EXPECT_EQ(decodedCounts.changedValues, counts.changedValues);
    host.log.clear();
  }
  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"),
            ReadBytes(folder / "house_updated_KK_2.ztq"));
}

// A single-byte code page whose byte 0xA0 reads as "<": the bytes would find
// tags the text does not have.
class AsciiLookAlike final : public CodePage {
public:
  std::u16string Decode(std::string_view bytes) const override {
    std::u16string text = Windows1252().Decode(bytes);
    for (char16_t& c : text) c = c == 0xA0 ? u'<' : c;
    return text;
  }
  std::string Encode(std::u16string_view text) const override { return Windows1252().Encode(text); }
  bool OneBytePerCharacter() const override { return true; }
};

TEST(WorksOnBytes, OnlyOneByteCharactersThatRoundTripWithAsciiApart) {
  EXPECT_TRUE(WorksOnBytes(Windows1252()));
  EXPECT_FALSE(WorksOnBytes(kLeadBytes));
  EXPECT_FALSE(WorksOnBytes(AsciiLookAlike()));
}

} // namespace
} // namespace vorlo::test
