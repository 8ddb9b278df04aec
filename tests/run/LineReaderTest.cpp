// The reading rules of line files, at every place a block boundary can fall,
// and in whole lines held in memory as chunks hold them.
#include "run/lines/LineReader.h"

#include "run/lines/LineRules.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace vorlo::test {
namespace {

using namespace std::string_literals;

// Memory handed out at most chunk bytes per read, as pipes do.
class MemorySource final : public ByteSource {
public:
  MemorySource(std::string bytes, size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}

  size_t Read(char* into, size_t size) override {
    EXPECT_FALSE(drained_) << "read again after the end";
    const size_t n = std::min({size, chunk_, bytes_.size() - at_});
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    drained_ = n == 0;
    return n;
  }

private:
  std::string bytes_;
  size_t chunk_;
  size_t at_ = 0;
  bool drained_ = false;
};

struct ReadCase {
  const char* title;
  std::string bytes;
  std::vector<std::string> lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.title;
}

const ReadCase kReadCases[] = {
    {"Empty", "", {}},
    {"NoLineEnd", "abc", {"abc"}},
    {"Lf", "abc\n", {"abc"}},
    {"CrLf", "abc\r\ndef\r\n", {"abc", "def"}},
    {"EmptyLines", "\n\r\n\n", {"", "", ""}},
    {"CrCrLfIsOneEnd", "a\r\r\nb", {"a", "b"}},
    {"LoneCrsDropped", "a\rb\rc\r\nd", {"abc", "d"}},
    {"CrOnlyFileIsOneLine", "a\rb\rc\r", {"abc"}},
    {"SingleCr", "\r", {""}},
    {"LastCrDropped", "abc\r", {"abc"}},
    {"CrAfterLineEndIsLastLine", "abc\r\n\r", {"abc", ""}},
    {"EndOfTextFirst",
     "\x1a"
     "abc\n",
     {}},
    {"EndOfTextAtLineStart",
     "abc\n\x1a"
     "def\n\x1a",
     {"abc"}},
    {"EndOfTextInsideLine",
     "abc\x1a"
     "def\n",
     {"abc", "def"}},
    {"EndOfTextThenLineEnd", "abc\x1a\r\ndef", {"abc", "", "def"}},
    {"CrThenEndOfText",
     "\r\x1a"
     "abc",
     {"", "abc"}},
    {"EndOfTextTwice",
     "abc\x1a\x1a"
     "def",
     {"abc"}},
    {"EndOfTextEndsFile", "abc\x1a", {"abc"}},
    {"NulKept", "a\0b\n\0\n"s, {"a\0b"s, "\0"s}},
    {"HighBytesKept", "\xc3\xa9\x81\x9d\xff\r\n", {"\xc3\xa9\x81\x9d\xff"}},
    {"LongLines",
     std::string(1000, 'x') + "\r\n" + std::string(500, 'y') + "\r" + std::string(500, 'z'),
     {std::string(1000, 'x'), std::string(500, 'y') + std::string(500, 'z')}},
};

std::vector<std::string> ReadAll(const std::string& bytes, size_t blockSize, size_t chunk) {
  MemorySource source(bytes, chunk);
  LineReader reader(source, blockSize);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  EXPECT_TRUE(reader.AtEnd()) << "the end must stay the end";
  return lines;
}

class LineReading : public ::testing::TestWithParam<std::tuple<ReadCase, size_t>> {};

TEST_P(LineReading, SameLinesWhereverBlocksEnd) {
  const auto& [c, blockSize] = GetParam();
  EXPECT_EQ(ReadAll(c.bytes, blockSize, blockSize), c.lines);
  // Short reads: a block is not always filled.
  EXPECT_EQ(ReadAll(c.bytes, blockSize, 1), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineReading,
                         ::testing::Combine(::testing::ValuesIn(kReadCases),
                                            ::testing::Values(size_t{1}, size_t{2}, size_t{3},
                                                              size_t{7}, LineReader::kBlockSize)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).title) + "_" +
                                  std::to_string(std::get<1>(param.param));
                         });

class WholeLinesReading : public ::testing::TestWithParam<ReadCase> {};

// Without a 0x1A the bytes are whole lines as a chunk holds them: stepping
// through them gives the reader's lines, whether the LFs are found on the way
// or were noted by a faster look before.
TEST_P(WholeLinesReading, SameLinesAsTheReader) {
  const std::string& bytes = GetParam().bytes;
  if (bytes.find(kEndOfText) != bytes.npos) GTEST_SKIP() << "a 0x1A ends the text first";
  std::vector<uint32_t> lineFeeds;
  for (size_t at = bytes.find(kLineFeed); at != bytes.npos; at = bytes.find(kLineFeed, at + 1)) {
    lineFeeds.push_back(static_cast<uint32_t>(at));
  }
  for (size_t known = 0; known <= lineFeeds.size(); ++known) {
    LineBuffer spare;
    std::vector<std::string> lines;
    for (WholeLines each(bytes, std::span(lineFeeds).first(known)); !each.AtEnd();) {
      lines.emplace_back(LineText(each.Next(), spare));
    }
    EXPECT_EQ(lines, GetParam().lines) << known << " LFs known";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeLinesReading, ::testing::ValuesIn(kReadCases),
                         [](const auto& param) { return std::string(param.param.title); });

} // namespace
} // namespace vorlo::test
