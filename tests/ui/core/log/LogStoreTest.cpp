// The log's lines as appended, in chunks of any size, across the blocks the
// store keeps them in.
#include "core/log/LogStore.h"

#include "FakeLogView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vorlo::test {
namespace {

// Past the first block with short lines.
std::vector<std::string> ManyShortLines() {
  return Numbered(200000);
}

// The store keeps its text in blocks of a megabyte: lines longer and shorter
// than a block, and one that fills a block exactly.
std::vector<std::string> AboutABlockLong() {
  return {"start",
          std::string(3 << 20, 'x') + "end",
          "after",
          std::string((1 << 20) - 1, 'y'),
          std::string(1 << 20, 'z'),
          "last"};
}

// lines from up to before to.
std::string Utf8Range(const std::vector<std::string>& lines, size_t from, size_t to) {
  return Utf8Lines(std::vector<std::string>(lines.begin() + std::ptrdiff_t(from),
                                            lines.begin() + std::ptrdiff_t(to)));
}

struct Appended {
  const char* name;
  // Made by the test, not when the cases are listed: every test process
  // lists them all.
  std::vector<std::string> (*lines)();
  size_t perChunk;
};
void PrintTo(const Appended& a, std::ostream* out) {
  *out << a.name;
}

class LogStoreAppendTest : public testing::TestWithParam<Appended> {};

TEST_P(LogStoreAppendTest, KeepsEveryLine) {
  const std::vector<std::string> lines = GetParam().lines();
  const size_t perChunk = GetParam().perChunk;
  LogStore store;
  for (size_t i = 0; i < lines.size(); i += perChunk)
    store.Append(Utf8Range(lines, i, std::min(i + perChunk, lines.size())));
  ASSERT_EQ(store.LineCount(), std::ptrdiff_t(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(store.Line(std::ptrdiff_t(i)), lines[i]) << i;
  EXPECT_EQ(store.Text(0, store.LineCount()), Utf8Lines(lines));
  // A range that starts and ends inside the log, across blocks where there
  // are several.
  if (lines.size() > 2) {
    EXPECT_EQ(store.Text(1, store.LineCount() - 1), Utf8Range(lines, 1, lines.size() - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, LogStoreAppendTest,
    testing::Values(
        Appended{"EmptyLog", [] { return std::vector<std::string>{}; }, 1},
        Appended{"OneLine", [] { return std::vector<std::string>{"alpha"}; }, 1},
        Appended{"ManyLinesAChunk",
                 [] {
                   return std::vector<std::string>{"a", "bb", "ccc", "dddd", "e"};
                 },
                 3},
        Appended{"EmptyLines",
                 [] {
                   return std::vector<std::string>{"", "x", "", ""};
                 },
                 2},
        Appended{
            "BeyondAscii",
            [] {
              return std::vector<std::string>{"gr\u00FC\u00DFe", "\u20AC \U0001D11E", "a\x80z"};
            },
            2},
        Appended{"ShortLinesInOneChunkPastABlock", ManyShortLines, 200000},
        Appended{"ShortLinesInManyChunksPastABlock", ManyShortLines, 997},
        Appended{"LinesAboutABlockLongOneAChunk", AboutABlockLong, 1},
        Appended{"LinesAboutABlockLongInOneChunk", AboutABlockLong, 6}),
    [](const testing::TestParamInfo<Appended>& param) { return std::string(param.param.name); });

TEST(LogStoreTest, LastLineWithoutBreakIsALine) {
  LogStore store;
  store.Append("a\nb");
  store.Append("c\n");
  EXPECT_EQ(store.LineCount(), 3);
  EXPECT_EQ(store.Text(0, 3), "a\nb\nc\n");
}

TEST(LogStoreTest, ClearEmptiesTheLog) {
  LogStore store;
  store.Append(Utf8Lines(Numbered(100000)));
  store.Clear();
  EXPECT_EQ(store.LineCount(), 0);
  EXPECT_EQ(store.Text(0, 0), "");
  store.Append("again\n");
  EXPECT_EQ(store.LineCount(), 1);
  EXPECT_EQ(store.Line(0), "again");
}

} // namespace
} // namespace vorlo::test
