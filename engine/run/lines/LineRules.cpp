#include "run/lines/LineRules.h"

#include "base/Errors.h"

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
    CrFollowedBy(cr[1]);
  }
  crPending_ = false;
}

void TextCheck::Add(const TextCheck& later) {
  crJoins_ |= later.crJoins_;
  crPending_ = later.crPending_;
  lineFeedSeen_ |= later.lineFeedSeen_;
  nulBeforeEvery_ &= later.nulBeforeEvery_;
  nulAfterEvery_ &= later.nulAfterEvery_;
  lineFeedPending_ = later.lineFeedPending_;
  textPastEnd_ |= later.textPastEnd_;
}

void TextCheck::Refuse() const {
  if (textPastEnd_) {
    throw InputRefused(u"Text follows the end-of-file character (0x1A) and would be lost");
  }
  if (lineFeedSeen_ && (nulBeforeEvery_ || nulAfterEvery_)) {
    throw InputRefused(u"The file is UTF-16 text and cannot be read as a ZTQ file");
  }
  if (crJoins_) throw InputRefused(u"Lines end in CR alone and would be joined into one");
}

} // namespace vorlo
