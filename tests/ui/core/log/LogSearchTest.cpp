// Finds over the log's store: both ways from a place, round the ends, with
// and without case, across the store's blocks, in slices of any size.
#include "core/log/LogSearch.h"

#include "FakeLogView.h"
#include "base/Utf8.h"
#include "core/log/CannotFind.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlo {

inline void PrintTo(const LogMatch& match, std::ostream* out) {
  *out << "from ";
  PrintTo(match.from, out);
  *out << " to ";
  PrintTo(match.to, out);
}

namespace test {
namespace {

// Slices of one place, a few, and all at once give the same answer.
constexpr size_t kSlices[] = {1, 5, 4093, SIZE_MAX};

std::optional<LogMatch> Search(const LogStore& lines, const LogFind& find, LogPosition start,
                               size_t slice) {
  LogSearch search(lines, find, start);
  while (!search.Step(slice)) {
  }
  return search.Match();
}

struct Found {
  const char* name;
  std::vector<std::string> lines;
  LogPosition start;
  LogFind find;
  std::optional<LogMatch> match;
};
void PrintTo(const Found& f, std::ostream* out) {
  *out << f.name;
}

LogFind Down(const std::u16string& text, bool matchCase = false) {
  return {text, matchCase, true};
}
LogFind Up(const std::u16string& text, bool matchCase = false) {
  return {text, matchCase, false};
}
LogMatch On(std::ptrdiff_t line, std::ptrdiff_t from, std::ptrdiff_t to) {
  return {{line, from}, {line, to}};
}

const std::vector<std::string> kBeta = {"alpha beta", "beta gamma", "delta"};

const Found kFound[] = {
    {"DownFromTheStart", kBeta, {0, 0}, Down(u"beta"), On(0, 6, 10)},
    {"DownStartsAtTheCaret", kBeta, {0, 6}, Down(u"beta"), On(0, 6, 10)},
    {"DownPassesAMatchBeforeTheCaret", kBeta, {0, 7}, Down(u"beta"), On(1, 0, 4)},
    {"DownWrapsToTheStart", kBeta, {1, 1}, Down(u"beta"), On(0, 6, 10)},
    {"DownFromTheLogsEnd", kBeta, {3, 0}, Down(u"alpha"), On(0, 0, 5)},
    {"UpEndsAtTheCaret", kBeta, {1, 4}, Up(u"beta"), On(1, 0, 4)},
    {"UpPassesAMatchAfterTheCaret", kBeta, {1, 3}, Up(u"beta"), On(0, 6, 10)},
    {"UpWrapsToTheEnd", kBeta, {0, 9}, Up(u"beta"), On(1, 0, 4)},
    {"UpFromTheLogsStart", kBeta, {0, 0}, Up(u"delta"), On(2, 0, 5)},
    {"TheOnlyMatchAgain", kBeta, {2, 5}, Down(u"delta"), On(2, 0, 5)},
    {"AtTheVeryStart", kBeta, {1, 0}, Up(u"alpha"), On(0, 0, 5)},
    {"AtTheVeryEnd", kBeta, {0, 0}, Down(u"elta"), On(2, 1, 5)},
    {"UpToTheVeryEnd", kBeta, {0, 0}, Up(u"ta\n"), LogMatch{{2, 3}, {3, 0}}},
    {"OverALineBreak", kBeta, {0, 0}, Down(u"beta\nbeta"), LogMatch{{0, 6}, {1, 4}}},
    {"NotFound", kBeta, {0, 0}, Down(u"epsilon"), std::nullopt},
    {"NotFoundUp", kBeta, {1, 2}, Up(u"epsilon"), std::nullopt},
    {"Empty", kBeta, {0, 0}, Down(u""), std::nullopt},
    {"InAnEmptyLog", {}, {0, 0}, Down(u"a"), std::nullopt},
    {"LongerThanTheLog", {"ab"}, {0, 0}, Down(u"ab\nab"), std::nullopt},
    {"OverlappingDown", {"aaaa"}, {0, 2}, Down(u"aa"), On(0, 2, 4)},
    {"OverlappingUp", {"aaaa"}, {0, 3}, Up(u"aa"), On(0, 1, 3)},
    // Case.
    {"AsciiCaseIgnored", kBeta, {0, 0}, Down(u"GAMMA"), On(1, 5, 10)},
    {"AsciiCaseMatched", kBeta, {0, 0}, Down(u"GAMMA", true), std::nullopt},
    {"CaseMatched", {"Beta beta"}, {0, 0}, Down(u"beta", true), On(0, 5, 9)},
    {"Latin1LettersIgnored",
     {"x \u00E0\u00E9\u00EE\u00F5\u00FC\u00FE"},
     {0, 0},
     Down(u"\u00C0\u00C9\u00CE\u00D5\u00DC\u00DE"),
     On(0, 2, 8)},
    {"Latin1UpperIgnored",
     {"x \u00C0\u00C9\u00CE\u00D5\u00DC\u00DE"},
     {0, 0},
     Down(u"\u00E0\u00E9\u00EE\u00F5\u00FC\u00FE"),
     On(0, 2, 8)},
    {"Latin1CaseMatched", {"\u00E9"}, {0, 0}, Down(u"\u00C9", true), std::nullopt},
    // The multiplication and division signs are no letters; U+00DF and
    // U+00FF have no upper case in the range, the bytes of the first being
    // those of the second's upper case if it had one there.
    {"TimesIsNotDivide", {"a\u00F7b"}, {0, 0}, Down(u"a\u00D7b"), std::nullopt},
    {"DivideIsNotTimes", {"a\u00D7b"}, {0, 0}, Down(u"a\u00F7b"), std::nullopt},
    {"SharpSIsNotYDiaeresis", {"\u00FF"}, {0, 0}, Down(u"\u00DF"), std::nullopt},
    {"YDiaeresisIsNotSharpS", {"\u00DF"}, {0, 0}, Down(u"\u00FF"), std::nullopt},
    {"YDiaeresisIsNotItsUpperCase", {"\u0178"}, {0, 0}, Down(u"\u00FF"), std::nullopt},
    // U+0100 and U+0120 differ in the byte that tells U+00C0 from U+00E0.
    {"OnlyLatin1LettersFold", {"\u0120"}, {0, 0}, Down(u"\u0100"), std::nullopt},
    {"NotAsciiLettersKeepCase", {"[@]"}, {0, 0}, Down(u"{`}"), std::nullopt},
    // Columns count UTF-16 units.
    {"AfterASurrogatePair", {"x\U0001D11E y"}, {0, 0}, Down(u"Y"), On(0, 4, 5)},
    {"ASurrogatePair", {"x\U0001D11E y"}, {0, 0}, Down(u"\U0001D11E"), On(0, 1, 3)},
    // Bytes that are not UTF-8 are found as the log shows them, never as half
    // a character.
    {"AnEscapedByte", {"a\xC3x"}, {0, 0}, Down(u"\xDCC3x"), On(0, 1, 3)},
    {"NotHalfACharacter", {"\u00E9"}, {0, 0}, Down(u"\xDCC3"), std::nullopt},
    {"NotTheTailOfACharacter", {"\u00E9"}, {0, 0}, Down(u"\xDCA9"), std::nullopt},
    {"NotBytesThatDecodeOtherwise", {"\u00E9"}, {0, 0}, Down(u"\xDCC3\xDCA9"), std::nullopt},
};

class LogSearchTest : public testing::TestWithParam<Found> {};

TEST_P(LogSearchTest, FindsTheMatch) {
  const Found& c = GetParam();
  LogStore lines;
  lines.Append(Utf8Lines(c.lines));
  for (const size_t slice : kSlices) {
    EXPECT_EQ(Search(lines, c.find, c.start, slice), c.match) << "slices of " << slice;
  }
}

INSTANTIATE_TEST_SUITE_P(Finds, LogSearchTest, testing::ValuesIn(kFound),
                         [](const auto& param) { return std::string(param.param.name); });

// The store keeps its text in blocks of a megabyte: a match may run from one
// into the next, and a line may be longer than a block.
struct AcrossBlocks : testing::Test {
  AcrossBlocks() {
    for (int i = 0; i < 200000; ++i) lines.push_back("line " + std::to_string(i) + " ok");
    lines.push_back(std::string(3 << 20, 'x') + "end");
    lines.push_back("after the long line");
    for (const std::string& line : lines) store.Append(line + '\n');
  }
  // The first line of the block after the first.
  std::ptrdiff_t SecondBlocksLine() const { return store.LineAt({1, 0}); }

  std::vector<std::string> lines;
  LogStore store;
};

TEST_F(AcrossBlocks, FindsAMatchRunningIntoTheNextBlock) {
  const std::ptrdiff_t line = SecondBlocksLine();
  ASSERT_GT(line, 0);
  const std::string number = std::to_string(line);
  const std::u16string text = FromUtf8(lines[size_t(line - 1)].substr(5) + "\nLINE " + number);
  const LogMatch match{{line - 1, 5}, {line, 5 + std::ptrdiff_t(number.size())}};
  for (const bool down : {true, false}) {
    for (const size_t slice : {size_t{4093}, size_t{65537}, SIZE_MAX}) {
      EXPECT_EQ(Search(store, {text, false, down}, {0, 0}, slice), match)
          << (down ? "down" : "up") << ", slices of " << slice;
    }
  }
}

TEST_F(AcrossBlocks, FindsInALineLongerThanABlock) {
  const auto longLine = std::ptrdiff_t(lines.size() - 2);
  const auto length = std::ptrdiff_t(lines[size_t(longLine)].size());
  const struct {
    LogFind find;
    LogPosition start;
    LogMatch match;
  } cases[] = {
      {Down(u"xEND"), {0, 0}, On(longLine, length - 4, length)},
      {Up(u"xEND"), {0, 0}, On(longLine, length - 4, length)},
      {Down(u"ok\nxx"), {0, 0}, LogMatch{{longLine - 1, 12}, {longLine, 2}}},
      {Down(u"end\nafter"), {0, 0}, LogMatch{{longLine, length - 3}, {longLine + 1, 5}}},
      {Up(u"end\nafter"), {0, 0}, LogMatch{{longLine, length - 3}, {longLine + 1, 5}}},
      {Up(u"xx"), {longLine, 5}, On(longLine, 3, 5)},
      {Down(u"xx"), {longLine, length - 6}, On(longLine, length - 6, length - 4)},
  };
  for (const auto& c : cases) {
    for (const size_t slice : {size_t{65537}, SIZE_MAX}) {
      EXPECT_EQ(Search(store, c.find, c.start, slice), c.match)
          << ToUtf8(c.find.text) << ", slices of " << slice;
    }
  }
}

TEST(CannotFind, SaysWhatWasLookedFor) {
  EXPECT_EQ(CannotFindMessage(u"gr\u00FC\u00DF \"x\""), u"Cannot find \"gr\u00FC\u00DF \"x\"\"");
}

} // namespace
} // namespace test
} // namespace vorlo
