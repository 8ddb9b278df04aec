// The work of one worker thread on the chunks it is given: their lines
// handled as copying them in order would, the output and the log kept in the
// chunk.
#pragma once

#include "base/LogSink.h"
#include "run/Chunk.h"
#include "run/LineBuffer.h"
#include "run/LineWork.h"
#include "run/Modes.h"

#include <string_view>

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
  Chunk* chunk_ = nullptr;
};

} // namespace vorlo
