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

// One pass, 16 bytes at a time where the machine has vector instructions,
// since this look must cost far less than the work on the lines; the rare
// "s>" sends its line to FindTags.
Pass FirstPass(std::string_view bytes, bool inStones, std::span<uint32_t> lineFeeds) {
  const char* const data = bytes.data();
  const size_t size = bytes.size();
  Pass pass{0, false, inStones};
  const auto noteLineFeed = [&pass, lineFeeds](size_t at) {
    if (pass.lineFeeds < lineFeeds.size()) lineFeeds[pass.lineFeeds] = static_cast<uint32_t>(at);
    ++pass.lineFeeds;
  };
  size_t lookedAt = 0; // lines before this have had their tags followed
  size_t at = 0;
#if defined(__SSE2__)
  // Each block of 16 bytes is read with the byte after it, for the CRs
  // without an LF after them and for "s>".
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i pairFirst = _mm_set1_epi8(kTagEnd[kTagEndPair]);
  const __m128i pairSecond = _mm_set1_epi8(kTagEnd[kTagEndPair + 1]);
  __m128i loneCrs = _mm_setzero_si128();
  for (; at + 17 <= size; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    const __m128i feedsHere = _mm_cmpeq_epi8(here, lineFeed);
    for (auto feeds = static_cast<unsigned>(_mm_movemask_epi8(feedsHere)); feeds != 0;
         feeds &= feeds - 1) {
      noteLineFeed(at + static_cast<size_t>(std::countr_zero(feeds)));
    }
    loneCrs = _mm_or_si128(loneCrs, _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed),
                                                     _mm_cmpeq_epi8(here, carriageReturn)));
    const auto pairs = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, pairFirst), _mm_cmpeq_epi8(next, pairSecond))));
    if (pairs != 0) lookedAt = FollowPairs(bytes, at, pairs, lookedAt, pass.inStones);
  }
  pass.loneCr = _mm_movemask_epi8(loneCrs) != 0;
#endif
  // The bytes left, one at a time; a CR that ends the chunk is lone.
  for (; at < size; ++at) {
    if (data[at] == '\n') noteLineFeed(at);
    const bool last = at + 1 == size;
    pass.loneCr |= data[at] == '\r' && (last || data[at + 1] != '\n');
    if (!last && data[at] == kTagEnd[kTagEndPair] && data[at + 1] == kTagEnd[kTagEndPair + 1]) {
      lookedAt = FollowPairs(bytes, at, 1, lookedAt, pass.inStones);
    }
  }
  return pass;
}

} // namespace

ChunkScan ScanChunk(std::string_view bytes, bool inStones, std::span<uint32_t> lineFeeds,
                    LineBuffer& spare) {
  if (bytes.empty()) return {0, inStones, 0};
  const Pass pass = FirstPass(bytes, inStones, lineFeeds);
  const size_t noted = std::min(pass.lineFeeds, lineFeeds.size());
  const auto lines = static_cast<uint32_t>(pass.lineFeeds + (bytes.back() != '\n' ? 1 : 0));
  if (!pass.loneCr) {
    // Without such CRs a line's text is its bytes but a CR before the LF, so
    // a line holds a section tag only where its bytes hold "stones>"; lines
    // that hold neither tag leave the state as it was.
    return {lines, pass.inStones, noted};
  }
  // A CR inside a line leaves its text and may join a tag there: every line
  // is looked at as the work on it will see it.
  for (size_t at = 0; at < bytes.size();) {
    const size_t lineFeed = std::min(bytes.find('\n', at), bytes.size());
    const std::string_view text = LineText(bytes.data() + at, lineFeed - at, spare);
    inStones = InStonesAfter(FindTags(text), inStones);
    at = lineFeed + 1;
  }
  return {lines, inStones, noted};
}

} // namespace vorlo
