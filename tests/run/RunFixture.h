// A fix run on real files in a temporary folder, with a host that records
// what the run shows (in UTF-8, so that failures read plainly).
#pragma once

#include "Errors.h"
#include "FixHost.h"
#include "FixRun.h"
#include "TestFiles.h"
#include "Utf8.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlo::test {

class RecordingHost final : public FixHost {
public:
  void AppendLog(std::u16string_view line) override {
    log.push_back(ToUtf8(line));
    if (onLog) onLog(log.back());
  }
  void SetInputName(std::u16string_view name) override { inputNames.push_back(ToUtf8(name)); }
  void SetOutputName(std::u16string_view name) override { outputNames.push_back(ToUtf8(name)); }
  void ProcessPendingEvents() override {
    ++eventPasses;
    if (onEvents) onEvents();
  }

  std::vector<std::string> log;
  std::vector<std::string> inputNames;
  std::vector<std::string> outputNames;
  int eventPasses = 0;
  std::function<void()> onEvents; // what a click handled at that pass does
  std::function<void(const std::string&)> onLog;
};

class RunFixture : public ::testing::Test {
protected:
  // Runs on the file; the error's message, or "" when the run succeeds.
  std::string Fix(const std::filesystem::path& input) {
    errorCode = 0;
    try {
      FixRun(FromUtf8(input.string()), mode, TFormatSettings{u'.', u' '}, trc, host);
      return "";
    } catch (const EInOutError& e) {
      errorCode = e.ErrorCode();
      return e.what();
    } catch (const Error& e) {
      return e.what();
    }
  }

  std::string Opened(const std::filesystem::path& input) const {
    return "Opened: " + input.string();
  }

  TempFolder folder;
  ModeSettings mode = ModeKK();
  int32_t trc = 0;
  RecordingHost host;
  int32_t errorCode = 0; // of the last EInOutError
};

} // namespace vorlo::test
