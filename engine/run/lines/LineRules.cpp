/*
 * Strips CRs from line text and collects the evidence for refusing an input whose lines would be
 * misread. AppendLineText is the copying loop behind CopiedLineText. TextCheck gathers flags as
 * bytes go by: LinePiece and Start set some, Add folds in those of a later part, and Refuse turns
 * them into an exception.
 */
#include "run/lines/LineRules.h"

#include "base/Errors.h"

#include <algorithm>
#include <cstring>

namespace vorlo {

void AppendLineText(std::string_view bytes, LineBuffer& line) {
  const char* from = bytes.data();
  const char* const end = from + bytes.size();
  while (from != end) {
    const auto* const cr = static_cast<const char*>(
        std::memchr(from, kCarriageReturn, static_cast<size_t>(end - from)));
    const char* const until = cr != nullptr ? cr : end;
    line.Append(from, static_cast<size_t>(until - from));
    from = cr != nullptr ? cr + 1 : end;
  }
}

std::string_view CopiedLineText(std::string_view bytes, LineBuffer& spare) {
  spare.Clear();
  AppendLineText(bytes, spare);
  return spare.View();
}

void TextCheck::LinePiece(std::string_view piece) {
  if (piece.empty()) return;
  if (crPending_) CrFollowedBy(piece.front());
  const char* const end = piece.data() + piece.size();
  for (const char* cr = piece.data();
       (cr = static_cast<const char*>(
            std::memchr(cr, kCarriageReturn, static_cast<size_t>(end - cr)))) != nullptr;
       ++cr) {
    if (cr + 1 == end) {
      crPending_ = true;
      return;
    }
    // In "a\r\rb" the first CR passes because a CR follows it; the second sets crJoins_ because of
    // the b.
    CrFollowedBy(cr[1]);
  }
  crPending_ = false;
}

// Mark-up is mostly ASCII, so UTF-16 mark-up has a NUL in about every other
// byte of one parity whatever its text says; a one-byte text with a few NULs
// has not.
void TextCheck::Start(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, std::min(bytes.find(kEndOfText), kStartLookedAt));
  // Nearly every one-byte text has no NUL at all.
  if (std::memchr(text.data(), '\0', text.size()) == nullptr) return;
  size_t nuls[2] = {};
  for (size_t at = 0; at < text.size(); ++at) nuls[at % 2] += text[at] == '\0' ? 1 : 0;
  const size_t bytesOf[2] = {(text.size() + 1) / 2, text.size() / 2};
  for (const size_t parity : {0, 1}) {
    // In a full 4096-byte start each parity has 2048 bytes, so 512 NULs in one of them suffice.
    // The floor of 4 keeps a tiny text with a stray NUL from matching.
    utf16Start_ |= nuls[parity] >= 4 && nuls[parity] * 4 >= bytesOf[parity];
  }
}

void TextCheck::Add(const TextCheck& later) {
  crJoins_ |= later.crJoins_;
  // Pending state belongs to the end of the text, so the later part's replaces this one's.
  crPending_ = later.crPending_;
  lineFeedSeen_ |= later.lineFeedSeen_;
  nulBeforeEvery_ &= later.nulBeforeEvery_;
  nulAfterEvery_ &= later.nulAfterEvery_;
  lineFeedPending_ = later.lineFeedPending_;
  textPastEnd_ |= later.textPastEnd_;
  utf16Start_ |= later.utf16Start_;
}

void TextCheck::Refuse() const {
  if (textPastEnd_) {
    throw InputRefused(u"Text follows the end-of-file character (0x1A) and would be lost");
  }
  // Both NUL flags start out true, so without lineFeedSeen_ a text holding no LF would be refused
  // as UTF-16.
  if (utf16Start_ || (lineFeedSeen_ && (nulBeforeEvery_ || nulAfterEvery_))) {
    throw InputRefused(u"The file is UTF-16 text and cannot be read as a ZTQ file");
  }
  if (crJoins_) throw InputRefused(u"Lines end in CR alone and would be joined into one");
}

} // namespace vorlo
