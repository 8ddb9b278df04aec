#include "snapping/BytePairSearch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlo {

namespace {

// For the few bytes compared here a loop beats a call of memcmp.
bool SameBytes(const char* at, std::string_view needle) {
  for (size_t i = 0; i < needle.size(); ++i) {
    if (at[i] != needle[i]) return false;
  }
  return true;
}

// One start at a time, for texts too short for a whole block.
size_t FindEach(std::string_view text, std::string_view needle, size_t from, size_t last) {
  for (; from <= last; ++from) {
    if (SameBytes(text.data() + from, needle)) return from;
  }
  return text.npos;
}

#if defined(__SSE2__)
constexpr size_t kBlock = 16;

// Bit i set where the pair stands at start + i (the pair's offset counted in).
unsigned PairHits(const char* pairAt, __m128i first, __m128i second) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairAt));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairAt + 1));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
}
#else
constexpr size_t kBlock = 8;

uint64_t Load8(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// 0x80 in every byte of word that equals the byte whose copies fill pattern,
// and possibly in a few bytes just after one: candidates, checked in full.
uint64_t EqualBytes(uint64_t word, uint64_t pattern) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t x = word ^ pattern;
  return (x - kOnes) & ~x & kHigh;
}

// One bit per start in memory order, whatever the byte order.
unsigned PairHits(const char* pairAt, uint64_t first, uint64_t second) {
  const uint64_t hits = EqualBytes(Load8(pairAt), first) & EqualBytes(Load8(pairAt + 1), second);
  unsigned bits = 0;
  for (int lane = 0; lane < 8; ++lane) {
    const int shift = std::endian::native == std::endian::little ? 8 * lane + 7 : 63 - 8 * lane;
    bits |= static_cast<unsigned>((hits >> shift) & 1) << lane;
  }
  return bits;
}
#endif

} // namespace

size_t FindByBytePair(std::string_view text, std::string_view needle, size_t from, size_t pair) {
  if (text.size() < needle.size() || from > text.size() - needle.size()) return text.npos;
  const size_t last = text.size() - needle.size(); // the last possible start
  // A block looks at kBlock starts, reading kBlock + 1 bytes from the pair on.
  if (text.size() < pair + kBlock + 1) return FindEach(text, needle, from, last);
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle[pair]);
  const __m128i second = _mm_set1_epi8(needle[pair + 1]);
#else
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  const uint64_t first = kOnes * static_cast<unsigned char>(needle[pair]);
  const uint64_t second = kOnes * static_cast<unsigned char>(needle[pair + 1]);
#endif
  const char* const data = text.data();
  // The candidates of the block from start on, where the starts past last
  // are masked off, each checked in full.
  auto check = [&](size_t start, unsigned hits) {
    const size_t room = last - start;
    if (room < 31) hits &= (2u << room) - 1;
    for (; hits != 0; hits &= hits - 1) {
      const size_t at = start + static_cast<size_t>(std::countr_zero(hits));
      if (SameBytes(data + at, needle)) return at;
    }
    return text.npos;
  };
  const size_t lastBlock = text.size() - pair - kBlock - 1;
  size_t start = from;
  for (; start < lastBlock && start <= last; start += kBlock) {
    const size_t at = check(start, PairHits(data + start + pair, first, second));
    if (at != text.npos) return at;
  }
  if (start > last) return text.npos;
  // The last starts in one more block, which overlaps the ones already seen;
  // their hits are masked off.
  const auto seen = static_cast<unsigned>(start - lastBlock);
  return check(lastBlock, PairHits(data + lastBlock + pair, first, second) & (~0u << seen));
}

} // namespace vorlo
