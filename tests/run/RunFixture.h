// A fix run on real files in a temporary folder, with a host that records
// what the run shows.
#pragma once

#include "TestFiles.h"
#include "base/Errors.h"
#include "base/Utf8.h"
#include "run/FixHost.h"
#include "run/RunSetup.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace vorlo::test {

// A path as the run takes it.
inline std::u16string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.u16string();
#else
  // Bytes that are not UTF-8 travel escaped and come back as they were.
  return FromUtf8(path.string());
#endif
}

class RecordingHost final : public FixHost {
public:
  void AppendLog(std::string_view line) override {
    log.emplace_back(line);
    if (onLog) onLog(log.back());
  }
  void SetInputName(std::string_view name) override { inputNames.emplace_back(name); }
  void SetOutputName(std::string_view name) override {
    outputNames.emplace_back(name);
    if (onOutputName) onOutputName();
  }
  void Progress(uint64_t done, uint64_t total) override { progress.emplace_back(done, total); }

  std::vector<std::string> log;
  std::vector<std::string> inputNames;
  std::vector<std::string> outputNames;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  std::function<void()> onOutputName;
  std::function<void(const std::string&)> onLog;
};

class RunFixture : public ::testing::Test {
protected:
  // Runs on the file; the error's message, or "" when the run succeeds.
  std::string Fix(const std::filesystem::path& input, const RunOptions& options = {},
                  RunSetup setup = {}) {
    errorCode = 0;
    counts = {-1, -1, 0};
    try {
      if (setup.codePage == nullptr) setup.codePage = codePage;
      counts = FixRun(PathText(input), mode, host, stop, options, setup);
      return "";
    } catch (const FileError& e) {
      errorCode = e.Code();
      return e.what();
    } catch (const Error& e) {
      return e.what();
    }
  }

  std::string Opened(const std::filesystem::path& input) const {
    return "Opened: " + ToUtf8(PathText(input));
  }

  TempFolder folder;
  Mode mode = kModes.front();
  const CodePage* codePage = nullptr; // the system's when none
  RunCounts counts{-1, -1, 0};        // of the last run that succeeded
  RecordingHost host;
  StopRequest stop;
  int32_t errorCode = 0; // of the last FileError
};

} // namespace vorlo::test
