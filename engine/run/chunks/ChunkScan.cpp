#include "run/chunks/ChunkScan.h"

#include "run/lines/LineRules.h"
#include "run/lines/LineWork.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlo {

namespace {

// Both section tags end in "stones>".
constexpr std::string_view kTagEnd = "stones>";

// What a first pass over a chunk finds: its LFs, whether a CR stands anywhere
// but right before an LF, and the section state the lines that hold
// "stones>" leave behind, each line looked at with its bytes as they are.
struct Pass {
  size_t lineFeeds = 0;
  bool loneCr = false;
  bool inStones = false;
};

// The pass looks closer only at LF, CR and ">", one to three a line in a
// ZTQ file, so that it runs over most bytes in wide steps.
class FirstPass {
public:
  FirstPass(std::string_view bytes, bool inStones, std::span<uint32_t> lineFeeds)
      : bytes_(bytes), lineFeeds_(lineFeeds) {
    pass_.inStones = inStones;
  }

  Pass Run() {
    const char* const data = bytes_.data();
    const size_t size = bytes_.size();
    size_t at = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8(kLineFeed);
    const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
    const __m128i tagClose = _mm_set1_epi8('>');
    const auto marks = [&](const char* from) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(block, lineFeed), _mm_cmpeq_epi8(block, carriageReturn)),
          _mm_cmpeq_epi8(block, tagClose))));
    };
    for (; at + 32 <= size; at += 32) {
      for (uint32_t marked = marks(data + at) | marks(data + at + 16) << 16; marked != 0;
           marked &= marked - 1) {
        LookAt(at + static_cast<size_t>(std::countr_zero(marked)));
      }
    }
#endif
    for (; at < size; ++at) LookAt(at);
    return pass_;
  }

private:
  void LookAt(size_t at) {
    switch (bytes_[at]) {
    case kLineFeed:
      if (pass_.lineFeeds < lineFeeds_.size()) {
        lineFeeds_[pass_.lineFeeds] = static_cast<uint32_t>(at);
      }
      ++pass_.lineFeeds;
      break;
    case kCarriageReturn:
      pass_.loneCr |= IsLoneCr(bytes_, at);
      break;
    case '>':
      if (at >= lookedAt_ && at + 1 >= kTagEnd.size() &&
          bytes_.substr(at + 1 - kTagEnd.size()).starts_with(kTagEnd)) {
        FollowTags(at);
      }
      break;
    default:
      break;
    }
  }

  // The tags of the line around at, which is looked at only once.
  void FollowTags(size_t at) {
    const size_t before = bytes_.rfind(kLineFeed, at);
    const size_t begin = before == bytes_.npos ? 0 : before + 1;
    const size_t lineFeed = std::min(bytes_.find(kLineFeed, at), bytes_.size());
    pass_.inStones =
        InStonesAfter(FindTags(bytes_.substr(begin, lineFeed - begin)), pass_.inStones);
    lookedAt_ = lineFeed + 1;
  }

  const std::string_view bytes_;
  const std::span<uint32_t> lineFeeds_;
  Pass pass_;
  size_t lookedAt_ = 0; // lines before this have had their tags followed
};

// What the bytes show beside their lines, taken after the first pass: the
// LFs only until they settle it, the CRs only where one is not part of a
// CR LF. The first LF after the chunk's start has an LF or nothing before it.
TextCheck CheckText(std::string_view bytes, std::span<const uint32_t> lineFeeds, bool loneCr) {
  TextCheck check;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* lineFeed = nullptr;
  for (size_t i = 0; !check.LineEndsSettled(); ++i) {
    lineFeed = i < lineFeeds.size() ? begin + lineFeeds[i]
                                    : FindLineFeed(lineFeed != nullptr ? lineFeed + 1 : begin, end);
    if (lineFeed == nullptr) break;
    check.LineFeed(lineFeed != begin && lineFeed[-1] == '\0');
    if (lineFeed + 1 != end) check.Next(lineFeed[1]);
  }
  if (loneCr) {
    for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(
                                      cr, kCarriageReturn, static_cast<size_t>(end - cr)))) &&
                                 cr + 1 != end;
         ++cr) {
      check.CrFollowedBy(cr[1]);
    }
  }
  return check;
}

} // namespace

ChunkScan ScanChunk(std::string_view bytes, bool inStones, std::span<uint32_t> lineFeeds,
                    LineBuffer& spare) {
  if (bytes.empty()) return {0, inStones, 0, {}};
  const Pass pass = FirstPass(bytes, inStones, lineFeeds).Run();
  const size_t noted = std::min(pass.lineFeeds, lineFeeds.size());
  const auto lines = static_cast<uint32_t>(pass.lineFeeds + (bytes.back() != kLineFeed ? 1 : 0));
  if (!pass.loneCr) {
    // Without such CRs a line's text is its bytes but a CR before the LF, so
    // a line holds a section tag only where its bytes hold "stones>"; lines
    // that hold neither tag leave the state as it was.
    return {lines, pass.inStones, noted, CheckText(bytes, lineFeeds.first(noted), false)};
  }
  // A CR inside a line leaves its text and may join a tag there: every line
  // is looked at as the work on it will see it.
  for (WholeLines each(bytes); !each.AtEnd();) {
    inStones = InStonesAfter(FindTags(LineText(each.Next(), spare)), inStones);
  }
  return {lines, inStones, noted, CheckText(bytes, lineFeeds.first(noted), true)};
}

} // namespace vorlo
