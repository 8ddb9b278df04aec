/*
 * Runs a chunk's lines through one LineWork, which has this object as its log sink: Do points
 * chunk_ at the chunk first, so that AppendLog can file what a line logs with it. An exception
 * ends the chunk early and is stored in it.
 */
#include "run/ChunkWork.h"

#include "run/WrappingCount.h"

#include <cstring>

namespace vorlo {

ChunkWork::ChunkWork(const Mode& mode, const CodePage& codePage, bool keepOutput)
    : work_(mode, codePage, *this), keepOutput_(keepOutput) {}

void ChunkWork::Do(Chunk& chunk) {
  chunk_ = &chunk;
  chunk.output.clear();
  chunk.written = 0;
  chunk.log.clear();
  chunk.lineLogs.clear();
  chunk.unloggedAtEnd = false;
  chunk.error = nullptr;
  work_.SetInStones(chunk.from.inStones);
  // These counts run on from chunk to chunk; the chunk's share is the difference at the end.
  const int32_t translationLines = work_.TranslationLines();
  const uint64_t changedValues = work_.ChangedValues();
  int32_t number = chunk.from.lines;
  const char* at = chunk.bytes.get();
  const char* const end = at + chunk.size;
  try {
    while (at != end) {
      const auto* const lineFeed =
          static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
      const char* const lineEnd = lineFeed != nullptr ? lineFeed : end;
      const size_t logged = chunk.log.size();
      number = AddWrapping(number, 1);
      const std::string_view text =
          work_.Line(LineText(at, static_cast<size_t>(lineEnd - at), spare_), number);
      if (keepOutput_) chunk.output.append(text).append("\r\n");
      // The 2 is for CR LF, counted even if the input's last line had no LF.
      chunk.written += text.size() + 2;
      chunk.unloggedAtEnd = chunk.log.size() == logged;
      at = lineFeed != nullptr ? lineFeed + 1 : end;
    }
  } catch (...) {
    // Would otherwise still tell of the line before the one that failed.
    chunk.unloggedAtEnd = false;
    chunk.error = std::current_exception();
  }
  // Unsigned, the difference holds across a wrap: from 2147483647 to -2147483648 it is 1.
  chunk.translationLines =
      static_cast<uint32_t>(work_.TranslationLines()) - static_cast<uint32_t>(translationLines);
  chunk.changedValues = work_.ChangedValues() - changedValues;
}

void ChunkWork::AppendLog(std::string_view line) {
  Chunk& chunk = *chunk_;
  chunk.log.append(line).push_back('\n');
  // Every line adds its CR LF to the output, so lines that logged never
  // share an output offset: the one the last log line has tells its line.
  if (chunk.lineLogs.empty() || chunk.lineLogs.back().outputAt != chunk.written) {
    // If the first line becomes "ab" and logs twice, both log lines come at offset 0 and share one
    // entry; the second line logs at offset 4 and opens another.
    chunk.lineLogs.push_back({chunk.log.size(), chunk.written});
  } else {
    chunk.lineLogs.back().end = chunk.log.size();
  }
}

} // namespace vorlo
