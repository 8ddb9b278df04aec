// Runs in code pages the test chooses, converted by the system: a one-byte
// code page takes the bytes' way, Shift-JIS and UTF-8 the decoded one.
#include "RunFixture.h"
#include "platform/windows/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

TEST(AnsiCodePage, WorksOnBytesOnlyWithOneByteCodePages) {
  EXPECT_TRUE(WorksOnBytes(AnsiCodePage(1252)));
  EXPECT_TRUE(WorksOnBytes(AnsiCodePage(1251)));
  EXPECT_FALSE(WorksOnBytes(AnsiCodePage(932)));
  EXPECT_FALSE(WorksOnBytes(AnsiCodePage(936)));
  EXPECT_FALSE(WorksOnBytes(AnsiCodePage(65001)));
}

struct CodePageCase {
  const char* title;
  unsigned codePage;
  std::string input;
  std::string output;
  std::vector<std::string> found; // the log between "Opened: " and the summary
};

void PrintTo(const CodePageCase& c, std::ostream* os) {
  *os << c.title;
}

class CodePageRun : public RunFixture, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(CodePageRun, WritesWhatTheConversionsGive) {
  const CodePageCase& c = GetParam();
  const AnsiCodePage chosen(c.codePage);
  codePage = &chosen;
  const auto input = folder / "house.ztq";
  WriteBytes(input, c.input);

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), c.output);
  ASSERT_GE(host.log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(host.log.begin() + 1, host.log.end() - 3), c.found);
}

// 0x83 0x6D is one Shift-JIS character (U+30CE), whose second byte is "m";
// in Windows-1252 the same bytes are two characters, "ƒm", and a letter
// beyond ASCII before a name makes it a longer one all the same.
const std::string kHiddenName = "<stones>\n<translation \x83m41=\"0.96\" m41=\"0.31\"/>\n";

const CodePageCase kCodePageCases[] = {
    {"ShiftJisHidesAName",
     932,
     kHiddenName,
     "<stones>\r\n<translation \x83m41=\"0.96\" m41=\"0.3\"/>\r\n",
     {"Found: 2", "  Value: m41, Original: 0.31, Updated: 0.3"}},
    {"Windows1252JoinsItToo",
     1252,
     kHiddenName,
     "<stones>\r\n<translation \x83m41=\"0.96\" m41=\"0.3\"/>\r\n",
     {"Found: 2", "  Value: m41, Original: 0.31, Updated: 0.3"}},
    // Characters of several bytes come back as they were; a byte UTF-8 does
    // not define comes back as the replacement character's bytes, on the
    // translation line only.
    {"Utf8",
     65001,
     "\xFF\n<stones>\n<translation n=\"\xC3\xA9\xE6\x97\xA5\xFF\" m42=\"0.29\"/>\n",
     "\xFF\r\n<stones>\r\n<translation n=\"\xC3\xA9\xE6\x97\xA5\xEF\xBF\xBD\" m42=\"0.2\"/>\r\n",
     {"Found: 3", "  Value: m42, Original: 0.29, Updated: 0.2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CodePageRun, ::testing::ValuesIn(kCodePageCases),
                         [](const auto& param) { return std::string(param.param.title); });

} // namespace
} // namespace vorlo::test
