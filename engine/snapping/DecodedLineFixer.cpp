/*
 * Snaps attributes in decoded text, one FixValue pass per target in the order given, and encodes
 * the line once at the end.
 */
#include "snapping/DecodedLineFixer.h"

#include "snapping/FixValue.h"

namespace vorlo {

DecodedLineFixer::DecodedLineFixer(std::span<const Attribute> attributes,
                                   const NumberFormat& format, const CodePage& codePage,
                                   LogSink& log)
    : format_(format), codePage_(codePage), log_(log) {
  for (const Attribute& attribute : attributes) {
    targets_.push_back({codePage.Decode(attribute.name), attribute.divisor});
  }
}

std::string DecodedLineFixer::Fix(std::u16string_view text) {
  std::u16string line(text);
  for (const Target& target : targets_) {
    // Each pass works on the previous one's result, so the order of targets is also the order of
    // the log lines.
    line = FixValue(line, target.name, target.divisor, format_, log_, &changedValues_);
  }
  return codePage_.Encode(line);
}

} // namespace vorlo
