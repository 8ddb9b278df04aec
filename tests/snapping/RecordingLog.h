// A log that keeps the lines it is given, for tests of snapping.
#pragma once

#include "base/LogSink.h"

#include <string>
#include <vector>

namespace vorlo::testing {

class RecordingLog final : public LogSink {
public:
  void AppendLog(std::string_view line) override { lines.emplace_back(line); }

  std::vector<std::string> lines;
};

} // namespace vorlo::testing
