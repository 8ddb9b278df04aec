// A fix run in chunks on worker threads must give what the run in order gives
// on the same file: the same output bytes, log, counts and error. Input: one
// byte for the chunk size, one for the number of workers (2 to 4), then the
// file's bytes. The chunk size is kept to a sixteenth of the file at most,
// so that the file is cut into chunks: smaller files run in order.
#include "base/Errors.h"
#include "base/Utf8.h"
#include "run/FixHost.h"
#include "run/Modes.h"
#include "run/RunSetup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class Host final : public vorlo::FixHost {
public:
  void AppendLog(std::string_view line) override { log.append(line).append(1, '\n'); }
  void SetInputName(std::string_view) override {}
  void SetOutputName(std::string_view) override {}
  void Progress(uint64_t, uint64_t) override {}

  std::string log;
};

struct Outcome {
  std::string error;
  std::string log;
  std::string output;
  int32_t lines = 0;
  int32_t translationLines = 0;
  uint64_t changedValues = 0;
  bool operator==(const Outcome&) const = default;
};

// A folder of its own for the runs, in memory where the system has one, since
// every run syncs its output; removed at exit.
class Folder {
public:
  Folder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::random_device random;
    do path_ = base / ("vorlofix-fuzz-" + std::to_string(random()));
    while (!fs::create_directory(path_));
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

Outcome Run(const fs::path& input, unsigned jobs, const vorlo::RunSetup& setup) {
  Host host;
  const vorlo::StopRequest stop;
  Outcome outcome;
  try {
    const vorlo::RunCounts counts =
        vorlo::FixRun(input.u16string(), vorlo::kModes.front(), host, stop, {.jobs = jobs}, setup);
    outcome.lines = counts.lines;
    outcome.translationLines = counts.translationLines;
    outcome.changedValues = counts.changedValues;
  } catch (const vorlo::Error& e) {
    outcome.error = e.what();
  }
  outcome.log = host.log;
  const fs::path output = input.parent_path() / "in_updated_KK_1.ztq";
  if (fs::exists(output)) {
    {
      std::ifstream in(output, std::ios::binary);
      outcome.output.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Closed first: Windows deletes no file that is open.
    fs::remove(output);
  }
  return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const Folder folder;
  const fs::path input = folder.Path() / "in.ztq";
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 2, static_cast<std::streamsize>(size - 2));

  const size_t largest = std::max<size_t>(1, (size - 2) / 16);
  const vorlo::RunSetup chunks{.chunkSize = data[0] % largest + 1};
  if (Run(input, 1, {}) != Run(input, data[1] % 3u + 2u, chunks)) std::abort();
  return 0;
}
