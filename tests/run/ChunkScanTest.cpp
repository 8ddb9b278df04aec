// The first look at a chunk against reading it line by line: its line count
// and the section state it leaves, with tags, CRs and LFs put at every place
// around the blocks the look reads at once.
#include "run/ChunkScan.h"

#include "run/LineWork.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vorlo::test {
namespace {

// What the lines give when each is read as the run reads it.
ChunkScan LineByLine(std::string_view bytes, bool inStones) {
  uint32_t lines = 0;
  LineBuffer spare;
  for (size_t at = 0; at < bytes.size(); ++lines) {
    const size_t lineFeed = std::min(bytes.find('\n', at), bytes.size());
    inStones = InStonesAfter(FindTags(LineText(bytes.data() + at, lineFeed - at, spare)), inStones);
    at = lineFeed + 1;
  }
  return {lines, inStones};
}

void ExpectSameAsLineByLine(const std::string& bytes) {
  for (const bool inStones : {false, true}) {
    LineBuffer spare;
    const ChunkScan scan = ScanChunk(bytes, inStones, spare);
    const ChunkScan expected = LineByLine(bytes, inStones);
    EXPECT_EQ(scan.lines, expected.lines) << testing::PrintToString(bytes);
    EXPECT_EQ(scan.inStonesAfter, expected.inStonesAfter)
        << testing::PrintToString(bytes) << " starting in stones: " << inStones;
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
  static const std::string kParts[] = {"\n",          "\r", "\r\n", "<stones>", "</stones>",
                                       "stones>",     "s>", "<",    "x",        "abcdefghijklmnop",
                                       "<translation"};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const size_t parts = random() % 60 + 1;
    for (size_t i = 0; i < parts; ++i) bytes += kParts[random() % std::size(kParts)];
    ExpectSameAsLineByLine(bytes);
  }
}

TEST(ScanChunk, CountsLinesPastTheLanesLimit) {
  // More than 255 LFs in one lane before the lanes are summed.
  const std::string manyLines(16 * 300 + 5, '\n');
  LineBuffer spare;
  EXPECT_EQ(ScanChunk(manyLines, false, spare).lines, manyLines.size());
  ExpectSameAsLineByLine("<stones>\n" + manyLines + "</stones>");
}

} // namespace
} // namespace vorlo::test
