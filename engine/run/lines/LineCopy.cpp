#include "run/lines/LineCopy.h"

#include "base/Errors.h"
#include "run/lines/LineReader.h"
#include "run/lines/LineRules.h"
#include "run/lines/WrappingCount.h"

namespace vorlo {

int32_t CopyLines(ByteSource& source, const TextPosition& from, LineWork& work,
                  const CopyTarget& target) {
  LineReader reader(source, LineReader::kBlockSize, from.offset > 0);
  work.SetInStones(from.inStones);
  int32_t lines = from.lines;
  while (!reader.AtEnd()) {
    if (target.stop.Made()) throw Cancelled();
    target.pacer.Check(from.offset + reader.BytesRead());
    lines = AddWrapping(lines, 1);
    const std::string_view text = work.Line(reader.ReadLine(), lines);
    if (target.output) WriteLine(*target.output, text);
  }
  target.pacer.Finish(from.offset + reader.BytesRead());
  if (reader.TextAfterEndMark()) {
    throw InputRefused(u"Text follows the end-of-file character (0x1A) and would be lost");
  }
  if (reader.LinesJoinedByCr()) {
    throw InputRefused(u"Lines end in CR alone and would be joined into one");
  }
  return lines;
}

} // namespace vorlo
