#include "run/ChunkScan.h"

#include "run/LineWork.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlo {

namespace {

// Both section tags end in "stones>", whose last two bytes stand side by
// side in few other places of a ZTQ file.
constexpr std::string_view kTagEnd = "stones>";
constexpr size_t kTagEndPair = 5;

// What a first pass over a chunk finds: its LFs, whether a CR stands anywhere
// but right before an LF, and the section state the lines that hold
// "stones>" leave behind, each line looked at with its bytes as they are.
struct Pass {
  size_t lineFeeds = 0;
  bool loneCr = false;
  bool inStones = false;
};

// Follows the tags of each line where a bit of pairs marks "s>" at start + the
// bit's place, if "stones>" ends there and the line was not looked at
// already; returns where the line after the last one looked at begins.
size_t FollowPairs(std::string_view bytes, size_t start, unsigned pairs, size_t lookedAt,
                   bool& inStones) {
  for (; pairs != 0; pairs &= pairs - 1) {
    const size_t pairAt = start + static_cast<size_t>(std::countr_zero(pairs));
    if (pairAt < lookedAt || pairAt < kTagEndPair ||
        !bytes.substr(pairAt - kTagEndPair).starts_with(kTagEnd)) {
      continue;
    }
    const size_t before = bytes.rfind('\n', pairAt);
    const size_t begin = before == bytes.npos ? 0 : before + 1;
    const size_t lineFeed = std::min(bytes.find('\n', pairAt), bytes.size());
    inStones = InStonesAfter(FindTags(bytes.substr(begin, lineFeed - begin)), inStones);
    lookedAt = lineFeed + 1;
  }
  return lookedAt;
}

#if defined(__SSE2__)
// Up to 255 blocks of 16 bytes from at, each read with the byte after it, so
// while at + 17 <= size: their LFs (summed in byte lanes, which hold 255),
// their lone CRs (a CR whose next byte is no LF), and where "s>" stands. It
// stops after the first block that holds "s>", whose bits are in pairs.
struct Blocks {
  size_t next = 0;
  unsigned pairs = 0;
};

Blocks ScanBlocks(const char* data, size_t at, size_t size, Pass& pass) {
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i pairFirst = _mm_set1_epi8(kTagEnd[kTagEndPair]);
  const __m128i pairSecond = _mm_set1_epi8(kTagEnd[kTagEndPair + 1]);
  __m128i lineFeeds = _mm_setzero_si128();
  __m128i loneCrs = _mm_setzero_si128();
  const size_t end = std::min(size, at + 255 * 16 + 1);
  Blocks blocks;
  for (; at + 17 <= end && blocks.pairs == 0; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    lineFeeds = _mm_sub_epi8(lineFeeds, _mm_cmpeq_epi8(here, lineFeed));
    loneCrs = _mm_or_si128(loneCrs, _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed),
                                                     _mm_cmpeq_epi8(here, carriageReturn)));
    blocks.pairs = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, pairFirst), _mm_cmpeq_epi8(next, pairSecond))));
  }
  const __m128i sums = _mm_sad_epu8(lineFeeds, _mm_setzero_si128());
  pass.lineFeeds += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                    static_cast<size_t>(_mm_extract_epi16(sums, 4));
  pass.loneCr |= _mm_movemask_epi8(loneCrs) != 0;
  blocks.next = at;
  return blocks;
}
#endif

// One pass, 16 bytes at a time where the machine has vector instructions,
// since this look must cost far less than the work on the lines; the rare
// "s>" sends its line to FindTags.
Pass FirstPass(std::string_view bytes, bool inStones) {
  const char* const data = bytes.data();
  const size_t size = bytes.size();
  Pass pass{0, false, inStones};
  size_t lookedAt = 0; // lines before this have had their tags followed
  size_t at = 0;
#if defined(__SSE2__)
  while (at + 17 <= size) {
    const Blocks blocks = ScanBlocks(data, at, size, pass);
    if (blocks.pairs != 0) {
      lookedAt = FollowPairs(bytes, blocks.next - 16, blocks.pairs, lookedAt, pass.inStones);
    }
    at = blocks.next;
  }
#endif
  // The bytes left, one at a time; a CR that ends the chunk is lone.
  for (; at < size; ++at) {
    pass.lineFeeds += data[at] == '\n';
    const bool last = at + 1 == size;
    pass.loneCr |= data[at] == '\r' && (last || data[at + 1] != '\n');
    if (!last && data[at] == kTagEnd[kTagEndPair] && data[at + 1] == kTagEnd[kTagEndPair + 1]) {
      lookedAt = FollowPairs(bytes, at, 1, lookedAt, pass.inStones);
    }
  }
  return pass;
}

} // namespace

ChunkScan ScanChunk(std::string_view bytes, bool inStones, LineBuffer& spare) {
  if (bytes.empty()) return {0, inStones};
  const Pass pass = FirstPass(bytes, inStones);
  const auto lines = static_cast<uint32_t>(pass.lineFeeds + (bytes.back() != '\n' ? 1 : 0));
  if (!pass.loneCr) {
    // Without such CRs a line's text is its bytes but a CR before the LF, so
    // a line holds a section tag only where its bytes hold "stones>"; lines
    // that hold neither tag leave the state as it was.
    return {lines, pass.inStones};
  }
  // A CR inside a line leaves its text and may join a tag there: every line
  // is looked at as the work on it will see it.
  for (size_t at = 0; at < bytes.size();) {
    const size_t lineFeed = std::min(bytes.find('\n', at), bytes.size());
    const std::string_view text = LineText(bytes.data() + at, lineFeed - at, spare);
    inStones = InStonesAfter(FindTags(text), inStones);
    at = lineFeed + 1;
  }
  return {lines, inStones};
}

} // namespace vorlo
