// Runs a program to its end and captures what it wrote; a program that stops
// itself on the way is handed to the caller to go on.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

enum class Capture {
  Separate,     // standard output and standard error each on its own
  Merged,       // both into one stream, in the order they were written
  OutputIsFull, // standard output on /dev/full, standard error captured
  OutputIsShut, // standard output into a pipe nobody reads, standard error captured
};

struct ProcessOptions {
  Capture capture = Capture::Separate;
  std::vector<std::string> environment; // "NAME=value", added to this process's own
  rlim_t fileSizeLimit = RLIM_INFINITY; // RLIMIT_FSIZE of the program, in bytes
  // Called with its pid whenever the program has stopped; must let it go on.
  std::function<void(pid_t)> onStop;
};

struct ProcessResult {
  int status = -1; // exit status, or minus the signal that ended the program
  std::string out; // the merged stream, with Capture::Merged
  std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options);
