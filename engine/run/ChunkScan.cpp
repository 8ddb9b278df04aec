#include "run/ChunkScan.h"

#include "run/LineWork.h"
#include "snapping/BytePairSearch.h"

#include <algorithm>
#include <cstring>

namespace vorlo {

namespace {

struct LineEnds {
  size_t lineFeeds;
  bool loneCr; // a CR anywhere but right before an LF
};

// Sums in bytes over at most 255 bytes at a time, which compilers turn into
// vector compares: this look must cost far less than the work on the lines.
LineEnds CountLineEnds(std::string_view bytes) {
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t last = bytes.size() - 1;
  LineEnds ends{data[last] == '\n', data[last] == '\r'};
  for (size_t from = 0; from < last; from += 255) {
    const size_t to = std::min(last, from + 255);
    unsigned char lineFeeds = 0;
    unsigned char loneCrs = 0;
    for (size_t i = from; i < to; ++i) {
      lineFeeds = static_cast<unsigned char>(lineFeeds + (data[i] == '\n'));
      loneCrs = static_cast<unsigned char>(loneCrs | ((data[i] == '\r') & (data[i + 1] != '\n')));
    }
    ends.lineFeeds += lineFeeds;
    ends.loneCr |= loneCrs != 0;
  }
  return ends;
}

// Both section tags end in "stones>", whose last two bytes stand side by
// side in few other places of a ZTQ file.
constexpr std::string_view kTagEnd = "stones>";
constexpr size_t kTagEndPair = 5;

} // namespace

ChunkScan ScanChunk(std::string_view bytes, bool inStones, LineBuffer& spare) {
  if (bytes.empty()) return {0, inStones};
  const LineEnds ends = CountLineEnds(bytes);
  const auto lines = static_cast<uint32_t>(ends.lineFeeds + (bytes.back() != '\n' ? 1 : 0));
  if (ends.loneCr) {
    // A CR inside a line leaves its text and may join a tag there: every
    // line is looked at as the work on it will see it.
    for (size_t at = 0; at < bytes.size();) {
      const size_t lineFeed = std::min(bytes.find('\n', at), bytes.size());
      const std::string_view text = LineText(bytes.data() + at, lineFeed - at, spare);
      inStones = InStonesAfter(FindTags(text), inStones);
      at = lineFeed + 1;
    }
    return {lines, inStones};
  }
  // Without such CRs a line's text is its bytes but a CR before the LF, so a
  // line holds a section tag only where its bytes hold "stones>"; lines that
  // hold neither tag leave the state as it was, and only the others are
  // looked at, in order.
  for (size_t at = FindByBytePair(bytes, kTagEnd, 0, kTagEndPair); at != bytes.npos;) {
    const size_t before = bytes.rfind('\n', at);
    const size_t begin = before == bytes.npos ? 0 : before + 1;
    const size_t lineFeed = std::min(bytes.find('\n', at), bytes.size());
    inStones = InStonesAfter(FindTags(bytes.substr(begin, lineFeed - begin)), inStones);
    if (lineFeed == bytes.size()) break;
    at = FindByBytePair(bytes, kTagEnd, lineFeed + 1, kTagEndPair);
  }
  return {lines, inStones};
}

} // namespace vorlo
