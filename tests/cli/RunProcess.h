// Runs a program to its end and captures what it wrote, on POSIX perhaps
// holding it on the way for the caller to act. Each system has its own
// implementation (posix/, windows/).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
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

// POSIX only: standard output into a pipe of pipeSize bytes, left unread
// until it is full. When one write larger than the pipe fills it, the program
// is held inside that write, at a point the caller knows, while whileHeld
// runs and the signals are sent; the pipe is read to the end after that.
struct Hold {
  size_t pipeSize = 0;
  std::function<void()> whileHeld;
  std::vector<Signal> signals;
};

// The program's standard streams.
enum class Stream { Input, Output, Error };

// POSIX only: standard output a terminal nobody ever reads, as one paused or
// a remote session that stalled. Once the program has written to it, and
// then after pause, to vary where the signal finds the program, the signal
// is sent.
struct SilentTerminal {
  Signal signal = Signal::Interrupt;
  std::chrono::milliseconds pause{0};
};

struct ProcessOptions {
  Capture capture = Capture::Separate;
  // POSIX only: RLIMIT_FSIZE of the program, in bytes.
  std::optional<std::uint64_t> fileSizeLimit;
  // With Capture::Separate only.
  std::optional<Hold> hold;
  std::optional<SilentTerminal> silentTerminal;
  // With hold or silentTerminal only. When set, the pipe is never read: the
  // program is to end by itself this soon after the signals, and its
  // standard output is not captured.
  std::optional<std::chrono::seconds> endsUnreadWithin;
  // With hold only: standard error into a pipe of the hold's size, full from
  // the start and never read, instead of captured.
  bool errorIsFull = false;
  // The streams the program starts without: closed on POSIX; on Windows given
  // no handle, with the program given no console either, whose handles the
  // system would give it instead. Nothing is captured of them.
  std::set<Stream> closed;
};

struct ProcessResult {
  int status = -1; // exit status, or minus the signal that ended the program
  std::string out; // the merged stream, with Capture::Merged
  std::string err;
};

// program: an absolute path; args: UTF-8 (on POSIX, any bytes). Throws when
// the program cannot be started, ends without filling the pipe it is to be
// held by, or has not ended after a minute or, its pipe unread, in the time
// given after the signals (it is killed then).
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options);

// The bytes a program that writes UTF-8 text the system's way puts into a file
// or pipe: the same bytes on POSIX, the system code page on Windows; nothing
// when the code page lacks a character of it.
std::optional<std::string> PipedText(std::string_view utf8);

// How the system words the error of a write into a pipe nobody reads, as
// vorlofix-cli reports it.
std::string ShutPipeErrorWords();

// The same for a write to a standard stream the program started without.
std::string ClosedStreamErrorWords();
