/*
 * Passes each line from the reader through work to the output, stopping between lines on request,
 * then drains the source.
 */
#include "run/lines/LineCopy.h"

#include "base/Errors.h"
#include "run/lines/LineReader.h"
#include "run/lines/WrappingCount.h"

namespace vorlo {

CopiedText CopyLines(ByteSource& source, const TextPosition& from, LineWork& work,
                     const CopyTarget& target, const TextCheck& check) {
  LineReader reader(source, LineReader::kBlockSize, check);
  work.SetInStones(from.inStones);
  int32_t lines = from.lines;
  while (!reader.AtEnd()) {
    if (target.stop.Made()) throw Cancelled();
    target.pacer.Check(from.offset + reader.BytesRead());
    // With from.lines at 10, the first line here is number 11.
    lines = AddWrapping(lines, 1);
    const std::string_view text = work.Line(reader.ReadLine(), lines);
    // Written before the next AtEnd, which may refill the block that text can point into.
    if (target.output) WriteLine(*target.output, text);
  }
  target.pacer.Finish(from.offset + reader.BytesRead());
  return {lines, reader.Finish()};
}

} // namespace vorlo
