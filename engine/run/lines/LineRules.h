// How the bytes of a ZTQ file divide into lines, for every reader of them:
// an LF ends a line, a CR is no part of any line's text, a 0x1A ends the
// text, and the last line needs no end. Every line is written followed by
// CR LF. Readers that look at many bytes at once are tested against these.
#pragma once

#include "run/lines/LineBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace vorlo {

inline constexpr char kLineFeed = '\n';
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kEndOfText = '\x1A';
inline constexpr std::string_view kWrittenLineEnd = "\r\n";

// The LF that ends the line at from, or nullptr when there is none before end.
inline const char* FindLineFeed(const char* from, const char* end) {
  return static_cast<const char*>(std::memchr(from, kLineFeed, static_cast<size_t>(end - from)));
}

// The first 0x1A in the bytes, or nullptr: the text ends there.
inline const char* FindEndOfText(const char* from, const char* end) {
  return static_cast<const char*>(std::memchr(from, kEndOfText, static_cast<size_t>(end - from)));
}

// How many of the bytes are whole lines: up to and including the last LF.
inline size_t WholeLinesSize(std::string_view bytes) {
  const size_t lineFeed = bytes.rfind(kLineFeed);
  return lineFeed != bytes.npos ? lineFeed + 1 : 0;
}

// The text of a line's bytes, its LF left out: the bytes where they lie when
// no CR but a last one is among them, else their copy without CRs in spare.
std::string_view LineText(std::string_view bytes, LineBuffer& spare);

// Appends the text of a part of a line: its bytes without CRs.
void AppendLineText(std::string_view bytes, LineBuffer& line);

// A CR that is not part of a CR LF leaves a line's bytes without a trace.
// Where no LF ends the first line, such a CR followed by anything but a CR
// would join what was meant as lines into one.
inline bool CrJoinsLines(char next) {
  return next != kCarriageReturn;
}
inline bool IsLoneCr(std::string_view bytes, size_t at) {
  return at + 1 == bytes.size() || bytes[at + 1] != kLineFeed;
}

// Past the 0x1A that ends the text, only more of them and line ends may
// follow; any other byte is text that reading would lose.
inline bool LostPastEndOfText(char byte) {
  return byte != kEndOfText && byte != kCarriageReturn && byte != kLineFeed;
}

// Writes a line as the output has it, to anything that appends bytes.
template <class Out> void WriteLine(Out& out, std::string_view text) {
  out.Append(text);
  out.Append(kWrittenLineEnd);
}
inline size_t WrittenSize(std::string_view text) {
  return text.size() + kWrittenLineEnd.size();
}

// Steps through bytes of whole lines with no 0x1A (the last line's LF may be
// missing), one line's bytes at a time, its LF left out. The offsets of the
// first LFs may be known already, from a faster look at the bytes.
class WholeLines {
public:
  explicit WholeLines(std::string_view bytes, std::span<const uint32_t> knownLineFeeds = {})
      : begin_(bytes.data()), at_(begin_), end_(begin_ + bytes.size()),
        known_(knownLineFeeds.data()), knownEnd_(known_ + knownLineFeeds.size()) {}

  bool AtEnd() const { return at_ == end_; }

  // Only when !AtEnd().
  std::string_view Next() {
    const char* const lineFeed = known_ != knownEnd_ ? begin_ + *known_++ : FindLineFeed(at_, end_);
    const char* const from = at_;
    const char* const lineEnd = lineFeed != nullptr ? lineFeed : end_;
    at_ = lineFeed != nullptr ? lineFeed + 1 : end_;
    return {from, static_cast<size_t>(lineEnd - from)};
  }

private:
  const char* const begin_;
  const char* at_;
  const char* const end_;
  const uint32_t* known_;
  const uint32_t* const knownEnd_;
};

} // namespace vorlo
