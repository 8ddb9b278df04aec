/*
 * Reads, fixes and writes one line at a time until the reader ends, then refuses input whose text
 * was lost or joined.
 */
#include "run/InOrderCopy.h"

#include "base/Errors.h"
#include "run/LineReader.h"
#include "run/LineWork.h"
#include "run/WrappingCount.h"

namespace vorlo {

RunCounts CopyLinesInOrder(ByteSource& source, const TextPosition& from, const Mode& mode,
                           const CodePage& codePage, OutputFile* output, FixHost& host,
                           ProgressPacer& pacer) {
  LineReader reader(source, LineReader::kBlockSize, from.offset > 0);
  LineWork work(mode, codePage, host);
  // The source may begin inside an open stones section, so this must be set before the first line.
  work.SetInStones(from.inStones);
  int32_t lines = from.lines;
  while (!reader.AtEnd()) {
    if (host.StopRequested()) throw Cancelled();
    pacer.Check(from.offset + reader.BytesRead());
    lines = AddWrapping(lines, 1);
    const std::string_view text = work.Line(reader.ReadLine(), lines);
    if (output) output->WriteLine(text);
  }
  pacer.Finish(from.offset + reader.BytesRead());
  // Refusals wait for the end of the loop, so every line read has been worked on by then.
  if (reader.TextAfterEndMark()) {
    throw InputRefused(u"Text follows the end-of-file character (0x1A) and would be lost");
  }
  if (reader.LinesJoinedByCr()) {
    throw InputRefused(u"Lines end in CR alone and would be joined into one");
  }
  return {lines, work.TranslationLines(), work.ChangedValues()};
}

} // namespace vorlo
