// A fix host that keeps the log lines it is given, for tests of snapping.
#pragma once

#include "FixHost.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlo::testing {

class RecordingHost final : public FixHost {
public:
  void AppendLog(std::u16string_view line) override { log.emplace_back(line); }
  // Snapping never touches the names or the event queue.
  void SetInputName(std::u16string_view) override { ADD_FAILURE() << "SetInputName"; }
  void SetOutputName(std::u16string_view) override { ADD_FAILURE() << "SetOutputName"; }
  void ProcessPendingEvents() override { ADD_FAILURE() << "ProcessPendingEvents"; }

  std::vector<std::u16string> log;
};

} // namespace vorlo::testing
