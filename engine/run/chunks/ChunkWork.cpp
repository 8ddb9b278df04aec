#include "run/chunks/ChunkWork.h"

#include "run/lines/LineRules.h"
#include "run/lines/WrappingCount.h"

namespace vorlo {

ChunkWork::ChunkWork(const Mode& mode, const CodePage& codePage, bool keepOutput)
    : work_(mode, codePage, *this), keepOutput_(keepOutput) {}

void ChunkWork::Do(Chunk& chunk) {
  output_.Begin(chunk.output);
  log_.Begin(chunk.log);
  lineLogs_.clear();
  written_ = 0;
  bool unloggedAtEnd = false;
  chunk.error = nullptr;
  work_.SetInStones(chunk.from.inStones);
  const int32_t translationLines = work_.TranslationLines();
  const uint64_t changedValues = work_.ChangedValues();
  int32_t number = chunk.from.lines;
  WholeLines lines({chunk.bytes.get(), chunk.size}, {chunk.lineFeeds.data(), chunk.lineFeedsNoted});
  try {
    while (!lines.AtEnd()) {
      const size_t logged = log_.Size();
      number = AddWrapping(number, 1);
      const std::string_view text = work_.Line(LineText(lines.Next(), spare_), number);
      if (keepOutput_) WriteLine(output_, text);
      written_ += WrittenSize(text);
      unloggedAtEnd = log_.Size() == logged;
    }
  } catch (...) {
    unloggedAtEnd = false;
    chunk.error = std::current_exception();
  }
  try {
    output_.Flush();
    log_.Flush();
    chunk.lineLogs.assign(lineLogs_.begin(), lineLogs_.end());
  } catch (...) {
    // No memory for the rest of the text: nothing of the chunk is written
    // or logged before the failure.
    chunk.output.clear();
    chunk.log.clear();
    chunk.lineLogs.clear();
    unloggedAtEnd = false;
    chunk.error = std::current_exception();
  }
  chunk.written = written_;
  chunk.unloggedAtEnd = unloggedAtEnd;
  chunk.translationLines =
      static_cast<uint32_t>(work_.TranslationLines()) - static_cast<uint32_t>(translationLines);
  chunk.changedValues = work_.ChangedValues() - changedValues;
}

void ChunkWork::AppendLog(std::string_view line) {
  log_.Append(line);
  log_.Append("\n");
  // Every line adds its CR LF to the output, so lines that logged never
  // share an output offset: the one the last log line has tells its line.
  if (lineLogs_.empty() || lineLogs_.back().outputAt != written_) {
    lineLogs_.push_back({log_.Size(), written_});
  } else {
    lineLogs_.back().end = log_.Size();
  }
}

} // namespace vorlo
