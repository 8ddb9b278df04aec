#include "run/lines/LineWork.h"

#include "numbers/NumberFormat.h"
#include "run/lines/WrappingCount.h"

#include <array>

namespace vorlo {

namespace {

// The three coordinates in the order they are snapped.
std::array<Attribute, 3> Coordinates(const Mode& mode) {
  return {{{"m41", mode.xyDivisor}, {"m42", mode.zDivisor}, {"m43", mode.xyDivisor}}};
}

} // namespace

LineWork::LineWork(const Mode& mode, const CodePage& codePage, LogSink& log)
    : codePage_(codePage), fixer_(Coordinates(mode), kZtqFormat, codePage, log), log_(log) {
  if (!WorksOnBytes(codePage)) decoded_.emplace(Coordinates(mode), kZtqFormat, codePage, log);
  kFound.copy(found_, kFound.size());
}

// As the system's conversions read the line: in a double-byte code page a
// lead byte takes the byte after it, even a "<". A line that is not fixed
// keeps its bytes.
std::string_view LineWork::DecodedLine(std::string_view text, int32_t number) {
  const std::u16string decoded = codePage_.Decode(text);
  const LineTags tags{decoded.find(u"</stones>") != decoded.npos,
                      decoded.find(u"<stones>") != decoded.npos,
                      decoded.find(u"<translation") != decoded.npos};
  inStones_ = InStonesAfter(tags, inStones_);
  if (!inStones_ || !tags.translation) return text;
  LogFound(number);
  line_ = decoded_->Fix(decoded);
  translationLines_ = AddWrapping(translationLines_, 1);
  return line_;
}

} // namespace vorlo
