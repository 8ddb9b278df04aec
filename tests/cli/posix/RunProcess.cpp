/*
 * Runs a program as a child process and returns its exit status and output, with options to signal
 * it while its output is stuck or to give it broken streams. RunProcess prepares files, pipes or a
 * pseudo-terminal before the fork; the child rewires its descriptors and calls execve, while the
 * parent plays out the options against one deadline. Child owns the process and Fd the
 * descriptors, so an exception after the fork kills and reaps the program. The parent must close
 * its own write ends first, since a pipe ends only when its last writer has gone.
 */
#include "RunProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kTimeLimit = 60s;
// The killing is done by Child's destructor as the exception unwinds.
constexpr const char* kNotEnded = "the program did not end within a minute and was killed";

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

// Sole owner of a descriptor. -1 stands for none, which lets RunProcess keep empty pairs for
// options not in use.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ~Fd() { Close(); }
  Fd& operator=(Fd&&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
};

std::string ReadAll(std::FILE* file) {
  // The program wrote through an inherited descriptor that shares this file's offset, so reading
  // would otherwise start at the end of its output.
  std::rewind(file);
  std::string text;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  return text;
}

int Number(Signal signal) {
  switch (signal) {
  case Signal::Interrupt:
    return SIGINT;
  case Signal::Terminate:
    return SIGTERM;
  case Signal::HangUp:
    return SIGHUP;
  }
  throw std::invalid_argument("unknown signal");
}

// The program until it has ended: a caller that gives up on it, by a
// time-out or a failure of its own, leaves no process behind.
class Child {
public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    int wstatus;
    ::waitpid(pid_, &wstatus, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Call only before Ended has given a status. After that pid_ is -1, which kill takes as every
  // process the caller may signal.
  void Send(int signal) const { ::kill(pid_, signal); }
  // Its wait status once it has ended, reaped then.
  std::optional<int> Ended() {
    int wstatus = 0;
    const pid_t changed = ::waitpid(pid_, &wstatus, WNOHANG);
    if (changed < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    // An interrupted call lands here too and counts as not ended yet; Await asks again.
    if (changed != pid_) return std::nullopt;
    // Once reaped, the number may pass to another process, so the destructor must not kill it.
    // waitpid would now take -1 as any child, so Ended must not be called again after it gives a
    // status.
    pid_ = -1;
    return wstatus;
  }

private:
  pid_t pid_;
};

// POSIX has no wait with a time-out for a child, nor for a pipe to fill, so
// this polls.
template <typename Condition>
void Await(Condition done, Clock::time_point deadline, const std::string& timedOut) {
  // The condition is tested before the clock, so one met during the last sleep still counts. The
  // pauses run 1, 2, 4, 8, 16, 32 and then 50 ms.
  for (auto pause = 1ms; !done(); pause = std::min(2 * pause, 50ms)) {
    if (Clock::now() > deadline) throw std::runtime_error(timedOut);
    std::this_thread::sleep_for(pause);
  }
}

// Counts the bytes waiting in the pipe without taking them, so that looking makes no room for the
// program to write on.
size_t Unread(int fd) {
  int unread = 0;
  if (::ioctl(fd, FIONREAD, &unread) != 0) throw std::runtime_error("FIONREAD failed");
  return static_cast<size_t>(unread);
}

// A pipe of exactly size bytes, both ends closed in the program but for the
// one it is given as standard output.
std::pair<Fd, Fd> HoldingPipe(size_t size) {
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
  // Owned at once, so that both ends are closed if the size is refused below.
  std::pair<Fd, Fd> pipe(ends[0], ends[1]);
  // dup2 makes copies without this flag, so the program keeps its standard streams but not these
  // original ends.
  for (const int end : ends) ::fcntl(end, F_SETFD, FD_CLOEXEC);
#if defined(F_SETPIPE_SZ)
  const int wanted = static_cast<int>(size);
  // The kernel may round the size up, so success alone is not enough: with 4096-byte pages, 5000
  // becomes 8192 and is refused here. RunProcess compares the unread bytes with the exact size.
  if (::fcntl(ends[1], F_SETPIPE_SZ, wanted) >= 0 && ::fcntl(ends[1], F_GETPIPE_SZ) == wanted) {
    return pipe;
  }
#endif
  throw std::runtime_error("a pipe cannot be made " + std::to_string(size) + " bytes here");
}

// The pipe's every byte taken, by one write that fits it.
void Fill(int writeEnd, size_t size) {
  const std::string filler(size, '.');
  if (::write(writeEnd, filler.data(), size) != static_cast<ssize_t>(size)) {
    throw std::runtime_error("filling a pipe failed");
  }
}

// A pseudo-terminal: its master side, kept by the caller and never read,
// and the side the program gets as its terminal.
std::pair<Fd, Fd> Terminal() {
  // O_NOCTTY keeps the terminal from becoming this process's controlling one. The other side can
  // be opened only after grantpt and unlockpt.
  Fd master(::posix_openpt(O_RDWR | O_NOCTTY));
  if (master.Get() < 0 || ::fcntl(master.Get(), F_SETFD, FD_CLOEXEC) != 0 ||
      ::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0) {
    throw std::runtime_error("no pseudo-terminal to be had");
  }
  const char* name = ::ptsname(master.Get());
  Fd terminal(name == nullptr ? -1 : ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (terminal.Get() < 0) throw std::runtime_error("the pseudo-terminal does not open");
  return {std::move(master), std::move(terminal)};
}

std::string ReadToEnd(int fd, Clock::time_point deadline) {
  std::string text;
  char block[65536];
  for (;;) {
    // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning at 0, and kept from going
    // negative, which poll takes as no limit.
    const auto left =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()), 0ms);
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (ready == 0) throw std::runtime_error(kNotEnded);
    // If poll fails, n is -1 and errno is still poll's, so one test below serves both calls. EINTR
    // goes round again with the remaining time worked out anew.
    const ssize_t n = ready < 0 ? -1 : ::read(fd, block, sizeof block);
    if (n == 0) return text;
    if (n > 0) {
      text.append(block, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      throw std::runtime_error("reading the program's standard output failed");
    }
  }
}

} // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options) {
  const auto deadline = Clock::now() + kTimeLimit;
  const Capture capture = options.capture;
  if ((options.hold || options.silentTerminal) && capture != Capture::Separate) {
    throw std::invalid_argument("RunProcess: a program is held by its own standard output");
  }
  const File out(std::tmpfile());
  const File err(std::tmpfile());
  if (!out || !err) throw std::runtime_error("tmpfile failed");
  auto [heldOut, heldIn] = options.hold ? HoldingPipe(options.hold->pipeSize) : std::pair<Fd, Fd>();
  // Counts only together with hold, whose pipe size it borrows.
  const bool errorIsFull = options.hold && options.errorIsFull;
  auto [fullErrOut, fullErrIn] =
      errorIsFull ? HoldingPipe(options.hold->pipeSize) : std::pair<Fd, Fd>();
  if (errorIsFull) Fill(fullErrIn.Get(), options.hold->pipeSize);
  auto [terminalMaster, terminal] = options.silentTerminal ? Terminal() : std::pair<Fd, Fd>();

  // Built before the fork, so that the child need not allocate. The pointers lead into program and
  // args, which must stay unchanged until execve.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const rlim_t fileSizeLimit = options.fileSizeLimit.value_or(RLIM_INFINITY);
  const rlimit fileSize{fileSizeLimit, fileSizeLimit};

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child leaves by execve or _exit alone: _exit runs no destructors and flushes no stdio
  // buffers copied from the parent.
  if (pid == 0) {
    int outFd = options.hold ? heldIn.Get() : ::fileno(out.get());
    if (options.silentTerminal) outFd = terminal.Get();
    if (capture == Capture::OutputIsFull) outFd = ::open("/dev/full", O_WRONLY);
    // With the read end closed, nobody can take what is written, so a write raises SIGPIPE or
    // fails with EPIPE.
    if (capture == Capture::OutputIsShut) {
      int ends[2];
      outFd = ::pipe(ends) == 0 && ::close(ends[0]) == 0 ? ends[1] : -1;
    }
    // Merged streams share one file offset, so their writes follow one another instead of
    // overwriting.
    int errFd = capture == Capture::Merged ? outFd : ::fileno(err.get());
    if (errorIsFull) errFd = fullErrIn.Get();
    // Streams are closed after both dup2 calls, which would open them again. chdir precedes
    // execve, so a relative program path is looked up from workDir. A failed step gives status
    // 127, as a failed execve does.
    if (outFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 || ::dup2(errFd, STDERR_FILENO) < 0 ||
        (options.closed.contains(Stream::Input) && ::close(STDIN_FILENO) != 0) ||
        (options.closed.contains(Stream::Output) && ::close(STDOUT_FILENO) != 0) ||
        (options.closed.contains(Stream::Error) && ::close(STDERR_FILENO) != 0) ||
        ::chdir(workDir.c_str()) != 0 ||
        (options.fileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)) {
      ::_exit(127);
    }
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  Child child(pid);
  ProcessResult result;
  std::optional<int> wstatus;
  if (options.hold) {
    // Only the program may write, so that the pipe ends with it.
    heldIn.Close();
    // The full pipe's read end stays open, so that a write there waits
    // instead of failing.
    fullErrIn.Close();
    const size_t full = options.hold->pipeSize;
    // Unread bytes equal to the pipe's size mean that no room is left, so the program's next
    // blocking write holds it.
    Await(
        [&] {
          if (child.Ended()) throw std::runtime_error("the program ended before filling the pipe");
          return Unread(heldOut.Get()) == full;
        },
        deadline, "the program did not fill the pipe within a minute");
    if (options.hold->whileHeld) options.hold->whileHeld();
    for (const Signal signal : options.hold->signals) child.Send(Number(signal));
    // Here the pipe stays unread and result.out empty: the program has to end although its output
    // is stuck. The overall deadline still caps the wait: with 58 s gone and 5 s allowed, 2 s
    // remain.
    if (const auto within = options.endsUnreadWithin) {
      const auto seconds = std::to_string(within->count());
      Await([&] { return (wstatus = child.Ended()).has_value(); },
            std::min(deadline, Clock::now() + *within),
            "the program did not end within " + seconds + " s of the signals and was killed");
    } else {
      result.out = ReadToEnd(heldOut.Get(), deadline);
    }
  }
  if (const auto& silent = options.silentTerminal) {
    // Open in the program only.
    terminal.Close();
    // The poll does not wait, as Await does the pausing, and the output it finds is left unread.
    pollfd written{terminalMaster.Get(), POLLIN, 0};
    Await([&] { return ::poll(&written, 1, 0) > 0; }, deadline,
          "the program wrote nothing to its terminal within a minute");
    std::this_thread::sleep_for(silent->pause);
    child.Send(Number(silent->signal));
    if (const auto within = options.endsUnreadWithin) {
      const auto seconds = std::to_string(within->count());
      Await([&] { return (wstatus = child.Ended()).has_value(); },
            std::min(deadline, Clock::now() + *within),
            "the program did not end within " + seconds + " s of the signal and was killed");
    }
  }
  // A status set above means that the child is already reaped and must not be waited for again.
  if (!wstatus) Await([&] { return (wstatus = child.Ended()).has_value(); }, deadline, kNotEnded);
  // An exit code of 3 gives 3; death by SIGTERM, number 15, gives -15.
  result.status = WIFEXITED(*wstatus) ? WEXITSTATUS(*wstatus) : -WTERMSIG(*wstatus);
  const bool outCaptured = !options.hold && !options.silentTerminal;
  if (outCaptured && !options.closed.contains(Stream::Output)) result.out = ReadAll(out.get());
  if (!errorIsFull && !options.closed.contains(Stream::Error)) result.err = ReadAll(err.get());
  return result;
}

// The bytes pass unchanged, so a value is always present here; the Windows counterpart can return
// none.
std::optional<std::string> PipedText(std::string_view utf8) {
  return std::string(utf8);
}

std::string ShutPipeErrorWords() {
  return std::strerror(EPIPE);
}

std::string ClosedStreamErrorWords() {
  return std::strerror(EBADF);
}
