// What tests set of a run beyond its options, so that small files take the
// ways large ones and other systems take. Not for the programs.
#pragma once

#include "base/CodePage.h"
#include "platform/FileSystem.h"
#include "run/FixRun.h"

#include <cstddef>

namespace vorlo {

struct RunSetup {
  // Bytes of input in a chunk; 0 for the engine's own size.
  size_t chunkSize = 0;
  // The code page of both files; nullptr for the system's.
  const CodePage* codePage = nullptr;
  Staging staging = Staging::UnnamedWherePossible;
};

RunCounts FixRun(std::u16string_view inputPath, const Mode& mode, FixHost& host,
                 const StopRequest& stop, const RunOptions& options, const RunSetup& setup);

} // namespace vorlo
