/*
 * Finds two adjacent bytes by comparing a block at one offset with the first byte and the block
 * one byte further on with the second, so a position set in both results starts a pair. With SSE2
 * a step covers sixteen positions; otherwise 64-bit words cover eight, and their candidates are
 * rechecked because the word test can report extras. FindTail goes byte by byte through what is
 * too short for a block.
 */
#include "BytePair.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlo {

namespace {

size_t FindTail(std::string_view text, char first, char second, size_t from) {
  for (; from + 1 < text.size(); ++from) {
    if (text[from] == first && text[from + 1] == second) return from;
  }
  return text.npos;
}

#if !defined(__SSE2__)
uint64_t Load8(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// 0x80 in every byte of word that equals the byte whose copies fill pattern,
// and possibly in a few bytes just after one.
uint64_t EqualBytes(uint64_t word, uint64_t pattern) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t x = word ^ pattern;
  // A zero byte in x marks a match; its borrow can also flag a 0x01 in the next higher byte, but
  // no match is missed.
  return (x - kOnes) & ~x & kHigh;
}
#endif

} // namespace

#if defined(__SSE2__)

size_t FindBytePair(std::string_view text, char first, char second, size_t from) {
  const char* const data = text.data();
  const __m128i a = _mm_set1_epi8(first);
  const __m128i b = _mm_set1_epi8(second);
  // Seventeen bytes are needed for sixteen positions, as the second load ends at from + 16.
  for (; from + 17 <= text.size(); from += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 1));
    const auto hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, a), _mm_cmpeq_epi8(next, b))));
    if (hits != 0) return from + static_cast<size_t>(std::countr_zero(hits));
  }
  // The last pairs in one more block, which overlaps the ones already seen;
  // their hits are masked off.
  if (text.size() >= 17 && from + 1 < text.size()) {
    // The loop ended with from between 1 and 15 past start, so the shift below stays in range.
    // With 40 bytes and from at 32, start is 23 and the lowest 9 bits are cleared.
    const size_t start = text.size() - 17;
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start + 1));
    const auto hits = static_cast<unsigned>(_mm_movemask_epi8(
                          _mm_and_si128(_mm_cmpeq_epi8(here, a), _mm_cmpeq_epi8(next, b)))) &
                      (~0u << (from - start));
    return hits != 0 ? start + static_cast<size_t>(std::countr_zero(hits)) : text.npos;
  }
  return FindTail(text, first, second, from);
}

#else

size_t FindBytePair(std::string_view text, char first, char second, size_t from) {
  const char* const data = text.data();
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  // Without the cast, a negative char would sign-extend and spoil the repeated pattern.
  const uint64_t a = kOnes * static_cast<unsigned char>(first);
  const uint64_t b = kOnes * static_cast<unsigned char>(second);
  for (; from + 9 <= text.size(); from += 8) {
    uint64_t hits = EqualBytes(Load8(data + from), a) & EqualBytes(Load8(data + from + 1), b);
    // Candidates in memory order; a false one (a byte just after a match) is
    // checked and dropped.
    while (hits != 0) {
      const int lane = std::endian::native == std::endian::little ? std::countr_zero(hits) / 8
                                                                  : std::countl_zero(hits) / 8;
      const size_t at = from + static_cast<size_t>(lane);
      if (data[at] == first && data[at + 1] == second) return at;
      // Clears only this lane's flag, so the loop moves on; little-endian lane 2 is bit 23.
      hits &= ~(uint64_t{0x80} << (std::endian::native == std::endian::little ? 8 * lane
                                                                              : 56 - 8 * lane));
    }
  }
  // At most eight bytes are left here, seven possible pairs.
  return FindTail(text, first, second, from);
}

#endif

} // namespace vorlo
