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

// How many bytes at a file's start tell UTF-16 text by its NULs.
inline constexpr size_t kStartLookedAt = 4096;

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

// How many of a line's bytes stay its text when no CR stands before its last
// byte: all but a last CR.
inline size_t TextSize(std::string_view bytes) {
  return bytes.size() - (!bytes.empty() && bytes.back() == kCarriageReturn ? 1 : 0);
}

// The copy of a line's text without its CRs, in spare.
std::string_view CopiedLineText(std::string_view bytes, LineBuffer& spare);

// The text of a line's bytes, its LF left out: the bytes where they lie when
// no CR but a last one is among them, else their copy without CRs in spare.
// Inline: it runs for every line.
inline std::string_view LineText(std::string_view bytes, LineBuffer& spare) {
  const size_t size = TextSize(bytes);
  if (std::memchr(bytes.data(), kCarriageReturn, size) == nullptr) return bytes.substr(0, size);
  return CopiedLineText(bytes, spare);
}

// Appends the text of a part of a line: its bytes without CRs.
void AppendLineText(std::string_view bytes, LineBuffer& line);

// A CR that is not part of a CR LF: a line that holds one has a text other
// than its bytes without their last CR.
inline bool IsLoneCr(std::string_view bytes, size_t at) {
  return at + 1 == bytes.size() || bytes[at + 1] != kLineFeed;
}

// What the bytes of a text show that its lines would not, noted in file
// order by whichever reader reads them, piece by piece; the text is what
// comes before the first 0x1A. Each finding is a reason to refuse the file.
class TextCheck {
public:
  // Bytes of a line, its line end left out, in as many pieces as it comes
  // in; then LineEnd. A CR, or a run of them, followed by a byte other than
  // CR would join two lines once the CR is dropped; one right before the
  // line's end, or CR CR LF, is a line end.
  void LinePiece(std::string_view piece);
  void LineEnd() { crPending_ = false; }
  // A CR of the text with the byte right after it.
  void CrFollowedBy(char next) {
    crJoins_ |= next != kCarriageReturn && next != kLineFeed && next != kEndOfText;
  }

  // An LF of the text, with whether a NUL comes right before it; then the
  // byte after it through Next, or End.
  void LineFeed(bool nulBefore) {
    if (LineEndsSettled()) return;
    lineFeedSeen_ = true;
    nulBeforeEvery_ &= nulBefore;
    lineFeedPending_ = true;
  }
  // The byte after the last one looked at, where a reader's pieces meet.
  void Next(char byte) {
    if (lineFeedPending_) nulAfterEvery_ &= byte == '\0';
    lineFeedPending_ = false;
  }
  // Once an LF has a byte other than NUL on each side, no later LF can make
  // the line ends UTF-16's; nearly every text settles it at its first LF.
  bool LineEndsSettled() const { return !nulBeforeEvery_ && !nulAfterEvery_; }

  // The text ends: at the end of the bytes, or at a 0x1A.
  void End() {
    if (lineFeedPending_) nulAfterEvery_ = false;
    lineFeedPending_ = false;
  }

  // Bytes other than line ends and 0x1A follow the 0x1A that ends the text.
  void TextPastEnd() { textPastEnd_ = true; }

  // The file's first kStartLookedAt bytes, all of them when it is shorter,
  // told at any time: whether those of the text hold UTF-16's NULs.
  void Start(std::string_view bytes);

  // What a later part of the text showed, its first byte told through Next.
  void Add(const TextCheck& later);

  // Throws InputRefused for the first that applies: text past the 0x1A that
  // would be lost; UTF-16 text, which would be copied as one-byte text: a
  // start with its NULs, or line ends that are UTF-16's, every LF with a NUL
  // on the same side; CRs that would join lines.
  void Refuse() const;

private:
  bool crPending_ = false; // the last piece ended in CR
  bool crJoins_ = false;
  bool lineFeedSeen_ = false;
  bool nulBeforeEvery_ = true;
  bool nulAfterEvery_ = true;
  bool lineFeedPending_ = false;
  bool textPastEnd_ = false;
  bool utf16Start_ = false;
};

// As LineText for a whole line, telling check of the CRs in it.
inline std::string_view LineText(std::string_view bytes, LineBuffer& spare, TextCheck& check) {
  const size_t size = TextSize(bytes);
  if (std::memchr(bytes.data(), kCarriageReturn, size) == nullptr) return bytes.substr(0, size);
  check.LinePiece(bytes);
  check.LineEnd();
  return CopiedLineText(bytes, spare);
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
