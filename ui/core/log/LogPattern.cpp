#include "core/log/LogPattern.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstring>

namespace vorlo {

namespace {

// The byte after 0xC3 in the upper-case letters U+00C0 to U+00DE, which are
// all but the multiplication sign U+00D7; each one's lower case is 0x20 on.
// U+00DF and U+00FF have no upper case there.
constexpr bool IsUpperLatin1Tail(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9E && byte != 0x97;
}

constexpr bool IsUpperAscii(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z';
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The scan's fold: each byte on its own, a tail byte as if after 0xC3. It
// never tells apart two bytes that a match's fold makes equal.
using FoldTable = std::array<unsigned char, 256>;
constexpr FoldTable MakeFold(bool matchCase) {
  FoldTable table{};
  for (size_t byte = 0; byte < table.size(); ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    table[byte] = !matchCase && (IsUpperAscii(b) || IsUpperLatin1Tail(b))
                      ? static_cast<unsigned char>(b + 0x20)
                      : b;
  }
  return table;
}
constexpr FoldTable kSame = MakeFold(true);
constexpr FoldTable kFolded = MakeFold(false);

// A match's fold: a tail byte only after the lead byte 0xC3.
unsigned char FoldAt(std::string_view bytes, size_t at) {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  if (IsUpperAscii(byte)) return static_cast<unsigned char>(byte + 0x20);
  if (at > 0 && static_cast<unsigned char>(bytes[at - 1]) == 0xC3 && IsUpperLatin1Tail(byte))
    return static_cast<unsigned char>(byte + 0x20);
  return byte;
}

// Whether at falls inside a character as the log decodes bytes: a character
// takes at most four bytes, and one that starts at most three before at and
// spans it decodes differently when cut there.
bool SplitsCharacter(std::string_view bytes, size_t at) {
  if (at == 0 || at >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[at])))
    return false;
  size_t start = at;
  while (start > 0 && at - start < 3 &&
         IsContinuation(static_cast<unsigned char>(bytes[start - 1])))
    --start;
  if (start == 0 || IsContinuation(static_cast<unsigned char>(bytes[start - 1]))) return false;
  --start;
  const std::string_view around = bytes.substr(start, 4);
  return FromUtf8(around) !=
         FromUtf8(around.substr(0, at - start)) + FromUtf8(around.substr(at - start));
}

} // namespace

LogPattern::LogPattern(std::u16string_view text, bool matchCase)
    : matchCase_(matchCase), exact_(ToUtf8(text)) {
  findable_ = !text.empty() && FromUtf8(exact_) == text;
  const FoldTable& fold = matchCase ? kSame : kFolded;
  scanned_ = exact_;
  for (char& byte : scanned_) byte = static_cast<char>(fold[static_cast<unsigned char>(byte)]);
  if (!matchCase) {
    const std::string bytes = exact_;
    for (size_t i = 0; i < bytes.size(); ++i) exact_[i] = static_cast<char>(FoldAt(bytes, i));
  }
  // Horspool's rule over the scan's fold: a byte under the pattern's last
  // moves it on to that byte's last place before its end. Kept for each byte
  // as it is in the text, so that the scan takes one look-up a step; 0 for
  // the bytes that fold as the pattern's last does.
  std::array<size_t, 256> skip{};
  skip.fill(std::max<size_t>(1, scanned_.size()));
  for (size_t i = 0; i + 1 < scanned_.size(); ++i)
    skip[static_cast<unsigned char>(scanned_[i])] = scanned_.size() - 1 - i;
  const auto last = static_cast<unsigned char>(scanned_.empty() ? 0 : scanned_.back());
  skipAfterLast_ = skip[last];
  for (size_t byte = 0; byte < skip_.size(); ++byte)
    skip_[byte] = fold[byte] == last ? 0 : skip[fold[byte]];
}

size_t LogPattern::First(std::string_view bytes, size_t from, size_t to) const {
  const size_t size = Size();
  if (!findable_ || bytes.size() < size) return std::string_view::npos;
  if (size <= kLongestFoundByFirstByte) return FirstByFirstByte(bytes, from, to);
  const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t end = std::min(to, bytes.size() - size + 1);
  for (size_t at = from; at < end;) {
    const size_t skip = skip_[text[at + size - 1]];
    if (skip != 0) {
      at += skip;
    } else if (MatchesAt(bytes, at)) {
      return at;
    } else {
      at += skipAfterLast_;
    }
  }
  return std::string_view::npos;
}

size_t LogPattern::Last(std::string_view bytes, size_t from, size_t to) const {
  size_t found = std::string_view::npos;
  for (size_t at = First(bytes, from, to); at != std::string_view::npos;
       at = First(bytes, at + 1, to))
    found = at;
  return found;
}

// Each place of the first byte in either case, found by memchr, which
// outruns a byte-by-byte step through the text.
size_t LogPattern::FirstByFirstByte(std::string_view bytes, size_t from, size_t to) const {
  const size_t end = std::min(to, bytes.size() - Size() + 1);
  const auto next = [&bytes, end](unsigned char byte, size_t at) {
    if (at >= end) return std::string_view::npos;
    const void* found = std::memchr(bytes.data() + at, byte, end - at);
    return found ? size_t(static_cast<const char*>(found) - bytes.data()) : std::string_view::npos;
  };
  const FoldTable& fold = matchCase_ ? kSame : kFolded;
  const auto first = static_cast<unsigned char>(scanned_.front());
  // The other byte that folds as the first does, if any.
  unsigned char other = first;
  for (size_t byte = 0; byte < fold.size(); ++byte)
    if (byte != first && fold[byte] == first) other = static_cast<unsigned char>(byte);
  size_t nextFirst = next(first, from);
  size_t nextOther = other == first ? std::string_view::npos : next(other, from);
  while (true) {
    const size_t at = std::min(nextFirst, nextOther);
    if (at == std::string_view::npos || MatchesAt(bytes, at)) return at;
    if (at == nextFirst) {
      nextFirst = next(first, at + 1);
    } else {
      nextOther = next(other, at + 1);
    }
  }
}

bool LogPattern::MatchesAt(std::string_view bytes, size_t at) const {
  const size_t size = Size();
  if (matchCase_) {
    if (bytes.substr(at, size) != exact_) return false;
  } else {
    // Folded on its own, as the pattern was: a byte before the match is no
    // lead byte of the match's first character.
    const std::string_view here = bytes.substr(at, size);
    for (size_t i = 0; i < size; ++i)
      if (FoldAt(here, i) != static_cast<unsigned char>(exact_[i])) return false;
  }
  return !SplitsCharacter(bytes, at) && !SplitsCharacter(bytes, at + size);
}

} // namespace vorlo
