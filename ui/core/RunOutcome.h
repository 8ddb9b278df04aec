// How a run ended: its counts, a cancel with the log line that says so, or
// the error report of a failure.
#pragma once

#include "core/ErrorReport.h"
#include "run/RunCounts.h"

#include <string>
#include <variant>

namespace vorlo {

struct RunCancelled {
  std::string logLine; // UTF-8, without a line break
};

using RunOutcome = std::variant<RunCounts, RunCancelled, ErrorReport>;

} // namespace vorlo
