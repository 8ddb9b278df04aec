/*
 * Fits the engine's FixRun to the FixFunction signature through a lambda that holds no state.
 */
#include "core/FixFunction.h"

#include "run/FixRun.h"

namespace vorlo {

FixFunction EngineFixRun() {
  return [](const std::u16string& inputPath, const Mode& mode, FixHost& host,
            const StopRequest& stop) { return FixRun(inputPath, mode, host, stop); };
}

} // namespace vorlo
