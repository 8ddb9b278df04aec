// Runs a program to its end and captures what it wrote; a program that stops
// itself on the way is handed to the caller to go on. Each system has its own
// implementation (posix/, windows/).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Capture {
  Separate,     // standard output and standard error each on its own
  Merged,       // both into one stream, in the order they were written
  OutputIsFull, // POSIX only: standard output on /dev/full, standard error captured
  OutputIsShut, // standard output into a pipe nobody reads, standard error captured
};

// The signals that stop vorlofix-cli's run, by what they mean (POSIX only).
enum class Signal { Interrupt, Terminate, HangUp };

struct ProcessOptions {
  Capture capture = Capture::Separate;
  // "NAME=value" in UTF-8, added to this process's own environment, replacing
  // a variable of that name.
  std::vector<std::string> environment;
  // POSIX only: RLIMIT_FSIZE of the program, in bytes.
  std::optional<std::uint64_t> fileSizeLimit;
  // POSIX only: whenever the program has stopped itself, onStop runs, then
  // signalsOnStop are sent, then the program goes on.
  std::function<void()> onStop;
  std::vector<Signal> signalsOnStop;
};

struct ProcessResult {
  int status = -1; // exit status, or minus the signal that ended the program
  std::string out; // the merged stream, with Capture::Merged
  std::string err;
};

// program: an absolute path; args: UTF-8 (on POSIX, any bytes). Throws when
// the program cannot be started or has not ended after a minute (it is
// killed then).
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options);

// The bytes a program that writes UTF-8 text the system's way puts into a file
// or pipe: the same bytes on POSIX, the system code page on Windows; nothing
// when the code page lacks a character of it.
std::optional<std::string> PipedText(std::string_view utf8);

// How the system words the error of a write into a pipe nobody reads, as
// vorlofix-cli reports it.
std::string ShutPipeErrorWords();
