// The first look at a chunk against reading it line by line: its line count,
// the section state it leaves, where its lines end and what the text shows
// beside them, with tags, CRs, LFs and NULs put at every place around the
// blocks the look reads at once.
#include "run/chunks/ChunkScan.h"

#include "TextSource.h"
#include "base/Errors.h"
#include "run/lines/LineReader.h"
#include "run/lines/LineRules.h"
#include "run/lines/LineWork.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vorlo::test {
namespace {

// What the lines give when each is read as the run reads it.
struct Lines {
  ChunkScan scan;
  std::vector<uint32_t> lineFeeds;
};

// The message a text would be refused with, "" for none.
std::string Refusal(const TextCheck& check) {
  try {
    check.Refuse();
    return "";
  } catch (const InputRefused& e) {
    return e.what();
  }
}

std::string RefusalLineByLine(std::string_view bytes) {
  TextSource source(bytes);
  LineReader reader(source, 5);
  while (!reader.AtEnd()) reader.ReadLine();
  return Refusal(reader.Finish());
}

Lines LineByLine(std::string_view bytes, bool inStones) {
  Lines lines{{0, inStones, 0, {}}, {}};
  LineBuffer spare;
  for (WholeLines each(bytes); !each.AtEnd(); ++lines.scan.lines) {
    const std::string_view line = each.Next();
    const size_t lineFeed = static_cast<size_t>(line.data() - bytes.data()) + line.size();
    if (lineFeed < bytes.size()) lines.lineFeeds.push_back(static_cast<uint32_t>(lineFeed));
    lines.scan.inStonesAfter =
        InStonesAfter(FindTags(LineText(line, spare)), lines.scan.inStonesAfter);
  }
  return lines;
}

// With room for the offsets of all the LFs, of a few, and of none.
void ExpectSameAsLineByLine(const std::string& bytes) {
  LineBuffer unused;
  std::vector<uint32_t> none;
  TextCheck check = ScanChunk(bytes, false, none, unused).check;
  check.End();
  EXPECT_EQ(Refusal(check), RefusalLineByLine(bytes)) << testing::PrintToString(bytes);
  for (const bool inStones : {false, true}) {
    const Lines expected = LineByLine(bytes, inStones);
    for (const size_t room : {expected.lineFeeds.size(), size_t{3}, size_t{0}}) {
      LineBuffer spare;
      std::vector<uint32_t> lineFeeds(room, 0xFFFFFFFF);
      const ChunkScan scan = ScanChunk(bytes, inStones, lineFeeds, spare);
      const size_t noted = std::min(room, expected.lineFeeds.size());
      EXPECT_EQ(scan.lines, expected.scan.lines) << testing::PrintToString(bytes);
      EXPECT_EQ(scan.inStonesAfter, expected.scan.inStonesAfter)
          << testing::PrintToString(bytes) << " starting in stones: " << inStones;
      ASSERT_EQ(scan.lineFeedsNoted, noted) << testing::PrintToString(bytes);
      EXPECT_TRUE(std::equal(lineFeeds.begin(), lineFeeds.begin() + static_cast<ptrdiff_t>(noted),
                             expected.lineFeeds.begin()))
          << testing::PrintToString(bytes) << " with room for " << room;
    }
  }
}

TEST(ScanChunk, EachTagAtEveryOffsetAroundABlock) {
  const std::string pieces[] = {"<stones>\n",    "</stones>\n",  "<stones></stones>\n",
                                "stones>\n",     "<stones\r>\n", "<sto\rnes>\n",
                                "</stones>\r\n", "s>\n",         "<stones>"};
  for (const std::string& piece : pieces) {
    for (size_t offset = 0; offset < 40; ++offset) {
      ExpectSameAsLineByLine(std::string(offset, 'x') + piece);
      ExpectSameAsLineByLine(std::string(offset, 'x') + "\n" + piece + std::string(offset, 'y'));
      ExpectSameAsLineByLine("<stones>\n" + std::string(offset, '\n') + piece + "\r\n");
    }
  }
}

TEST(ScanChunk, RandomBytesOfTheLineEndsAndTags) {
  using namespace std::string_literals;
  static const std::string kParts[] = {
      "\n", "\r", "\r\n", "<stones>", "</stones>", "stones>",          "s>",
      "<",  "x",  "\0"s,  "\0\n"s,    "\n\0"s,     "abcdefghijklmnop", "<translation"};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const size_t parts = random() % 60 + 1;
    for (size_t i = 0; i < parts; ++i) bytes += kParts[random() % std::size(kParts)];
    ExpectSameAsLineByLine(bytes);
  }
}

TEST(ScanChunk, EveryByteALineFeed) {
  const std::string manyLines(16 * 300 + 5, '\n');
  ExpectSameAsLineByLine(manyLines);
  ExpectSameAsLineByLine("<stones>\n" + manyLines + "</stones>");
}

} // namespace
} // namespace vorlo::test
