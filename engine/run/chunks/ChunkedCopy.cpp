#include "run/chunks/ChunkedCopy.h"

#include "base/Errors.h"
#include "run/chunks/ChunkPool.h"
#include "run/lines/LineWork.h"
#include "run/lines/WrappingCount.h"

#include <exception>
#include <string_view>

namespace vorlo {

namespace {

// Writes and logs a worked chunk where the chunk before left off, as copying
// its lines in order does: before each log line, the output of the lines
// before it as far as it completes blocks; a stop request honoured before
// each line that logs and before lines after the last that did.
void Emit(const Chunk& chunk, const CopyTarget& target) {
  OutputFile* const output = target.output;
  const StopRequest& stop = target.stop;
  if (stop.Made()) throw Cancelled();
  const std::string_view bytes = chunk.output;
  const std::string_view log = chunk.log;
  size_t written = 0;
  size_t logged = 0;
  for (const LineLog& line : chunk.lineLogs) {
    if (stop.Made()) throw Cancelled();
    if (output && line.outputAt - written >= output->Room()) {
      output->Append(bytes.substr(written, line.outputAt - written));
      written = line.outputAt;
    }
    target.host.AppendLogLines(log.substr(logged, line.end - logged));
    logged = line.end;
  }
  if (chunk.unloggedAtEnd && stop.Made()) throw Cancelled();
  if (output) output->Append(bytes.substr(written));
  if (chunk.error) std::rethrow_exception(chunk.error);
}

} // namespace

CopiedRun CopyLinesInChunks(ByteSource& input, const Mode& mode, const CodePage& codePage,
                            const CopyTarget& target, unsigned workers, size_t chunkSize) {
  ChunkPool pool(input, workers, chunkSize, mode, codePage, target.output != nullptr);

  uint32_t translationLines = 0;
  uint64_t changedValues = 0;
  for (;;) {
    const Chunk& chunk = pool.Next();
    switch (chunk.kind) {
    case ChunkKind::Lines:
      target.pacer.Check(chunk.from.offset + chunk.size);
      Emit(chunk, target);
      translationLines += chunk.translationLines;
      changedValues += chunk.changedValues;
      pool.Release();
      break;
    case ChunkKind::End:
      target.pacer.Finish(chunk.from.offset);
      return {{chunk.from.lines, static_cast<int32_t>(translationLines), changedValues},
              chunk.check};
    case ChunkKind::RestInOrder: {
      LineWork work(mode, codePage, target.host);
      const CopiedText rest = CopyLines(pool.Rest(), chunk.from, work, target, chunk.check);
      return {{rest.lines, AddWrapping(work.TranslationLines(), translationLines),
               work.ChangedValues() + changedValues},
              rest.check};
    }
    case ChunkKind::Failed:
      std::rethrow_exception(chunk.error);
    }
  }
}

} // namespace vorlo
