#include "RunProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kTimeLimit = 60s;

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

std::string ReadAll(std::FILE* file) {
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

std::string_view Name(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// This process's environment with the entries given added, each replacing
// the one of its name, since getenv finds the first.
std::vector<std::string> Environment(const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const bool replaced = std::any_of(added.begin(), added.end(), [entry](const std::string& a) {
      return Name(a) == Name(*entry);
    });
    if (!replaced) environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), added.begin(), added.end());
  return environment;
}

// The next time the child ends or stops. POSIX has no wait with a time-out,
// so this polls; a child still running at the deadline is killed.
int WaitForChange(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  for (auto pause = 1ms;; pause = std::min(2 * pause, 50ms)) {
    int wstatus = 0;
    const pid_t changed = ::waitpid(pid, &wstatus, WNOHANG | WUNTRACED);
    if (changed == pid) return wstatus;
    if (changed < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      throw std::runtime_error("the program did not end within a minute and was killed");
    }
    std::this_thread::sleep_for(pause);
  }
}

} // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  const Capture capture = options.capture;
  const File out(std::tmpfile());
  const File err(std::tmpfile());
  if (!out || !err) throw std::runtime_error("tmpfile failed");

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> environment = Environment(options.environment);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const rlim_t fileSizeLimit = options.fileSizeLimit.value_or(RLIM_INFINITY);
  const rlimit fileSize{fileSizeLimit, fileSizeLimit};

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int outFd = ::fileno(out.get());
    if (capture == Capture::OutputIsFull) outFd = ::open("/dev/full", O_WRONLY);
    if (capture == Capture::OutputIsShut) {
      int ends[2];
      outFd = ::pipe(ends) == 0 && ::close(ends[0]) == 0 ? ends[1] : -1;
    }
    const int errFd = capture == Capture::Merged ? outFd : ::fileno(err.get());
    if (outFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 || ::dup2(errFd, STDERR_FILENO) < 0 ||
        ::chdir(workDir.c_str()) != 0 ||
        (options.fileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)) {
      ::_exit(127);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }

  int wstatus;
  for (;;) {
    wstatus = WaitForChange(pid, deadline);
    if (!WIFSTOPPED(wstatus)) break;
    if (options.onStop) options.onStop();
    for (const Signal signal : options.signalsOnStop) ::kill(pid, Number(signal));
    ::kill(pid, SIGCONT);
  }
  ProcessResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
  result.out = ReadAll(out.get());
  result.err = ReadAll(err.get());
  return result;
}

std::optional<std::string> PipedText(std::string_view utf8) {
  return std::string(utf8);
}

std::string ShutPipeErrorWords() {
  return std::strerror(EPIPE);
}
