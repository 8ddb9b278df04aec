// The run a window starts: the engine's fix run in the program, a scripted
// stand-in where a test needs a run held, finished or failed on cue.
#pragma once

#include "run/FixHost.h"
#include "run/Modes.h"
#include "run/RunCounts.h"
#include "run/StopRequest.h"

#include <functional>
#include <string>

namespace vorlo {

using FixFunction = std::function<RunCounts(const std::u16string& inputPath, const Mode& mode,
                                            FixHost& host, const StopRequest& stop)>;

// The engine's fix run with its default options.
FixFunction EngineFixRun();

} // namespace vorlo
