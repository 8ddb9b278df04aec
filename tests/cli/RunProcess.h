// Runs a program to its end and captures what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

enum class Capture {
  Separate,     // standard output and standard error each on its own
  Merged,       // both into one stream, in the order they were written
  OutputIsFull, // standard output on /dev/full, standard error captured
  OutputIsShut, // standard output into a pipe nobody reads, standard error captured
};

struct ProcessOptions {
  Capture capture = Capture::Separate;
  rlim_t fileSizeLimit = RLIM_INFINITY; // RLIMIT_FSIZE of the program, in bytes
};

struct ProcessResult {
  int status = -1; // exit status, or minus the signal that ended the program
  std::string out; // the merged stream, with Capture::Merged
  std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options);
