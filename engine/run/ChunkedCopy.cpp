#include "run/ChunkedCopy.h"

#include "base/Errors.h"
#include "run/ChunkPool.h"
#include "run/InOrderCopy.h"
#include "run/WrappingCount.h"

#include <exception>
#include <string_view>

namespace vorlo {

namespace {

// Writes and logs a worked chunk where the chunk before left off, as copying
// its lines in order does: before each log line, the output of the lines
// before it as far as it completes blocks; a stop request honoured before
// each line that logs and before lines after the last that did.
void Emit(const Chunk& chunk, OutputFile* output, FixHost& host) {
  if (host.StopRequested()) throw Cancelled();
  const std::string_view bytes = chunk.output;
  const std::string_view log = chunk.log;
  size_t written = 0;
  size_t logged = 0;
  for (const LineLog& line : chunk.lineLogs) {
    if (host.StopRequested()) throw Cancelled();
    if (output && line.outputAt - written >= output->Room()) {
      output->Write(bytes.substr(written, line.outputAt - written));
      written = line.outputAt;
    }
    host.AppendLogLines(log.substr(logged, line.end - logged));
    logged = line.end;
  }
  if (chunk.unloggedAtEnd && host.StopRequested()) throw Cancelled();
  if (output) output->Write(bytes.substr(written));
  if (chunk.error) std::rethrow_exception(chunk.error);
}

} // namespace

RunCounts CopyLinesInChunks(ByteSource& input, const Mode& mode, const CodePage& codePage,
                            OutputFile* output, FixHost& host, ProgressPacer& pacer,
                            unsigned workers, size_t chunkSize) {
  ChunkPool pool(input, workers, chunkSize, mode, codePage, output != nullptr);

  uint32_t translationLines = 0;
  uint64_t changedValues = 0;
  for (;;) {
    const Chunk& chunk = pool.Next();
    switch (chunk.kind) {
    case ChunkKind::Lines:
      pacer.Check(chunk.from.offset + chunk.size);
      Emit(chunk, output, host);
      translationLines += chunk.translationLines;
      changedValues += chunk.changedValues;
      pool.Release();
      break;
    case ChunkKind::End:
      pacer.Finish(chunk.from.offset);
      return {chunk.from.lines, static_cast<int32_t>(translationLines), changedValues};
    case ChunkKind::RestInOrder: {
      const RunCounts rest =
          CopyLinesInOrder(pool.Rest(), chunk.from, mode, codePage, output, host, pacer);
      return {rest.lines, AddWrapping(rest.translationLines, translationLines),
              rest.changedValues + changedValues};
    }
    case ChunkKind::Failed:
      std::rethrow_exception(chunk.error);
    }
  }
}

} // namespace vorlo
