// Whole runs that succeed: what reaches the output, byte for byte, and the log.
#include "RunFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace vorlo::test {
namespace {

using namespace std::string_literals;

const std::string kTranslation = R"(<translation m41="0.96" m42="0.29" m43="-0.34"/>)";
const std::string kSnapped = R"(<translation m41="1" m42="0.2" m43="-0.3"/>)";
const std::vector<std::string> kValues = {"  Value: m41, Original: 0.96, Updated: 1",
                                          "  Value: m42, Original: 0.29, Updated: 0.2",
                                          "  Value: m43, Original: -0.34, Updated: -0.3"};

std::vector<std::string> Found(int line, std::vector<std::string> values = kValues) {
  values.insert(values.begin(), "Found: " + std::to_string(line));
  return values;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> RunLog(const std::string& opened, const std::vector<std::string>& found,
                                int lines, int processed) {
  return Join({{opened},
               found,
               {"Work done. ", "Total lines: " + std::to_string(lines),
                "Lines processed: " + std::to_string(processed)}});
}

struct ContentCase {
  const char* title;
  std::string input;
  std::string output;
  std::vector<std::string> found; // the log between "Opened: " and the summary
  int lines;
  int processed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ContentCase& c, std::ostream* os) {
  *os << c.title;
}

class FixRunContent : public RunFixture, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(FixRunContent, WritesExactBytesAndLog) {
  const ContentCase& c = GetParam();
  const auto input = folder / "house.ztq";
  WriteBytes(input, c.input);

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), c.output);
  EXPECT_EQ(host.log, RunLog(Opened(input), c.found, c.lines, c.processed));
  EXPECT_EQ(counts.lines, c.lines);
  EXPECT_EQ(counts.translationLines, c.processed);
  EXPECT_EQ(ReadBytes(input), c.input);
  EXPECT_EQ(Entries(folder.Path()),
            (std::vector<std::string>{"house.ztq", "house_updated_KK_1.ztq"}));
  EXPECT_EQ(host.inputNames, std::vector<std::string>{"house.ztq"});
  EXPECT_EQ(host.outputNames, std::vector<std::string>{"house_updated_KK_1.ztq"});
  ASSERT_FALSE(host.progress.empty());
  EXPECT_EQ(host.progress.back(),
            std::make_pair(uint64_t{c.input.size()}, uint64_t{c.input.size()}));
}

const ContentCase kContentCases[] = {
    {"Empty", "", "", {}, 0, 0},
    {"NoStonesSection",
     "<ztq>\r\n" + kTranslation + "\r\n</ztq>",
     "<ztq>\r\n" + kTranslation + "\r\n</ztq>\r\n",
     {},
     3,
     0},
    // Only the exact text "<stones>" opens a section.
    {"StonesTagVariants",
     "<stones >\n" + kTranslation + "\n<stones/>\n" + kTranslation + "\n<Stones>\n" + kTranslation,
     "<stones >\r\n" + kTranslation + "\r\n<stones/>\r\n" + kTranslation + "\r\n<Stones>\r\n" +
         kTranslation + "\r\n",
     {},
     6,
     0},
    {"OneSection", "<stones>\r\n  " + kTranslation + "\r\n</stones>\r\n" + kTranslation + "\r\n",
     "<stones>\r\n  " + kSnapped + "\r\n</stones>\r\n" + kTranslation + "\r\n", Found(2), 4, 1},
    // A close before any open changes nothing; a longer tag still counts.
    {"SeveralSections",
     "</stones>\n" + kTranslation + "\n<stones>\n<translationRef m43=\"0.31\"/>\n</stones>\n" +
         kTranslation + "\n<stones>\n<translation m42=\"0.29\"/>\n</stones>\n",
     "</stones>\r\n" + kTranslation +
         "\r\n<stones>\r\n<translationRef m43=\"0.3\"/>\r\n</stones>\r\n" + kTranslation +
         "\r\n<stones>\r\n<translation m42=\"0.2\"/>\r\n</stones>\r\n",
     Join({Found(4, {"  Value: m43, Original: 0.31, Updated: 0.3"}),
           Found(8, {"  Value: m42, Original: 0.29, Updated: 0.2"})}),
     9, 2},
    // The flag changes before the translation test; a line with both tags closes.
    {"LinesWithBothTags",
     "<stones>" + kTranslation + "\n</stones>\n<stones></stones>" + kTranslation + "\n" +
         kTranslation + "\n<stones>\n" + kTranslation + "</stones>\n",
     "<stones>" + kSnapped + "\r\n</stones>\r\n<stones></stones>" + kTranslation + "\r\n" +
         kTranslation + "\r\n<stones>\r\n" + kTranslation + "</stones>\r\n",
     Found(1), 6, 1},
    {"TranslationWithoutCoordinates", "<stones>\n<translation m11=\"0.96\"/>\n",
     "<stones>\r\n<translation m11=\"0.96\"/>\r\n", Found(2, {}), 2, 1},
    {"LfOnlyWithoutFinalLineEnd", "a\nb", "a\r\nb\r\n", {}, 2, 0},
    {"SingleCr", "\r", "\r\n", {}, 1, 0},
    {"CrAfterLastLineEnd", "a\r\n\r", "a\r\n\r\n", {}, 2, 0},
    // CRs right before a line end, a 0x1A or the file's end are line ends.
    {"CrRunsBeforeLineEnds", "a\r\r\nb\r\r\r\nc\r\x1a\r\r", "a\r\nb\r\nc\r\n\r\n", {}, 4, 0},
    // Beside only some LFs, NULs are text like any other byte.
    {"NulsBesideSomeLineFeeds", "a\n\0b\0\nc\n"s, "a\r\n\0b\0\r\nc\r\n"s, {}, 3, 0},
    // Only 0x1A, CR and LF after the first 0x1A: the text ends there quietly.
    {"EndOfTextMarks", "a\x1a\r\n\x1a\n", "a\r\n\r\n", {}, 2, 0},
    {"DosEnd", "a\r\nb\r\n\x1a\x1a\r\n\n", "a\r\nb\r\n", {}, 2, 0},
    {"CrsAlone", "\r\r\r", "\r\n", {}, 1, 0},
    // Bytes outside ASCII and NULs come back as they were, also around a value.
    {"BytesKept",
     "\xc3\xa9\0\x81\x9d\xff\n<stones>\n<translation n=\"\xe2\x82\xac\x80\0\" m41=\"0.96\"/>\n"s,
     "\xc3\xa9\0\x81\x9d\xff\r\n<stones>\r\n<translation n=\"\xe2\x82\xac\x80\0\" m41=\"1\"/>\r\n"s,
     Found(3, {"  Value: m41, Original: 0.96, Updated: 1"}), 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixRunContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& param) { return std::string(param.param.title); });

// A check run logs as a fix run does and counts the attribute texts the
// output would hold differently, every occurrence; it writes nothing and
// chooses no output name.
struct CheckCase {
  const char* title;
  std::string line;
  uint64_t changed;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.title;
}

class FixRunCheck : public RunFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FixRunCheck, CountsChangesAndWritesNothing) {
  const CheckCase& c = GetParam();
  const auto input = folder / "house.ztq";
  WriteBytes(input, "<stones>\n" + c.line + "\n");

  ASSERT_EQ(Fix(input, {.kind = RunKind::Check}), "");

  EXPECT_EQ(counts.changedValues, c.changed);
  EXPECT_EQ(counts.translationLines, 1);
  EXPECT_EQ(host.log.back(), "Lines processed: 1");
  EXPECT_TRUE(host.outputNames.empty());
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
}

const CheckCase kCheckCases[] = {
    {"AllSnap", kTranslation, 3},
    {"OnTheGridAlready", R"(<translation m41="0.3" m42="0.2" m43="-1"/>)", 0},
    {"RewrittenForm", R"(<translation m41="1.50" m42="0.2"/>)", 1},
    {"OtherCharactersAfterTheName", R"(<translation m41:"12"/>)", 1},
    {"RepeatedText", R"(<translation m41="0.31" m41="0.31" m43="0.3"/>)", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixRunCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto& param) { return std::string(param.param.title); });

// Lines of every length up to beyond the run's blocks, both line ends and
// translation lines scattered over block boundaries.
using FixRunFile = RunFixture;

TEST_F(FixRunFile, LongFileAcrossBlocks) {
  std::mt19937 random(20240607);
  std::string input = "<stones>\n";
  std::string output = "<stones>\r\n";
  std::vector<std::string> found;
  int lines = 1;
  while (input.size() < 700 * 1024) {
    ++lines;
    if (random() % 5 == 0) {
      input += kTranslation;
      output += kSnapped;
      found = Join({found, Found(lines)});
    } else {
      const size_t length = lines == 300 ? 300 * 1024 : random() % 2000;
      const std::string text(length, static_cast<char>('a' + lines % 26));
      input += text;
      output += text;
    }
    input += random() % 2 == 0 ? "\n" : "\r\n";
    output += "\r\n";
  }
  const auto path = folder / "house.ztq";
  WriteBytes(path, input);

  ASSERT_EQ(Fix(path), "");

  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), output);
  EXPECT_EQ(host.log, RunLog(Opened(path), found, lines, static_cast<int>(found.size() / 4)));
  // Progress only grows, never past the file, and ends with all of it.
  ASSERT_FALSE(host.progress.empty());
  for (size_t i = 0; i < host.progress.size(); ++i) {
    EXPECT_EQ(host.progress[i].second, input.size());
    EXPECT_LE(host.progress[i].first, input.size());
    if (i > 0) {
      EXPECT_GE(host.progress[i].first, host.progress[i - 1].first);
    }
  }
  EXPECT_EQ(host.progress.back().first, input.size());
}

} // namespace
} // namespace vorlo::test
