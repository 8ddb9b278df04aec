// The work of one worker thread on the chunks it is given: their lines
// handled as copying them in order would, the output and the log kept in the
// chunk.
#pragma once

#include "base/LogSink.h"
#include "run/Modes.h"
#include "run/chunks/Chunk.h"
#include "run/chunks/StagedText.h"
#include "run/lines/LineBuffer.h"
#include "run/lines/LineWork.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorlo {

class ChunkWork final : public LogSink {
public:
  // Without keepOutput only the size of the output is counted.
  ChunkWork(const Mode& mode, const CodePage& codePage, bool keepOutput);
  ChunkWork(const ChunkWork&) = delete;
  ChunkWork& operator=(const ChunkWork&) = delete;

  // Never throws: an error, and the lines that came before it, stay in the chunk.
  void Do(Chunk& chunk);

  void AppendLog(std::string_view line) override;

private:
  LineWork work_;
  LineBuffer spare_;
  const bool keepOutput_;
  // The work on the chunk at hand: its output and log, which the calling
  // thread reads, are staged; the rest is the worker's until the chunk is
  // worked on.
  StagedText output_;
  StagedText log_;
  std::vector<LineLog> lineLogs_;
  size_t written_ = 0;
};

} // namespace vorlo
