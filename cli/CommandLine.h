// The arguments of vorlofix-cli: what to do, in which mode, on which files.
#pragma once

#include "base/Errors.h"
#include "run/Modes.h"

#include <span>
#include <string>
#include <vector>

namespace vorlo {

// Arguments that make no sense; the message names the offending one.
class UsageError : public Error {
public:
  using Error::Error;
};

// The most threads --jobs takes for one run.
inline constexpr unsigned kMaxJobs = 256;

struct CommandLine {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  const Mode* mode = &kModes.front();
  // Neither the log nor where each output went; errors are reported all the same.
  bool quiet = false;
  // Count what would change instead of writing outputs.
  bool check = false;
  // Threads that fix the lines of each FILE; 0 for one per core.
  unsigned jobs = 0;
  std::vector<std::u16string> files;
};

// Options may stand anywhere before "--"; the first --help or --version wins.
// A mode is named in any case. Throws UsageError for an unknown option, a
// missing or bad mode or number of jobs, or no file.
CommandLine ParseCommandLine(std::span<const std::u16string> args);

} // namespace vorlo
