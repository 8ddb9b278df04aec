/*
 * Runs a program in a forked child, waits for it to end and returns its status and output. The
 * streams are captured in temporary files, so the child can write at length while the parent only
 * waits, and reading starts after the end. Failures in the parent throw; a failed setup or exec in
 * the child shows as status 127.
 */
#include "RunProcess.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

std::string ReadAll(std::FILE* file) {
  // The child's writes moved the file offset it shares with this handle, so reading must go back
  // to the start.
  std::rewind(file);
  std::string text;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  return text;
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options) {
  const Capture capture = options.capture;
  const File out(std::tmpfile());
  const File err(std::tmpfile());
  if (!out || !err) throw std::runtime_error("tmpfile failed");

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  // Taken once the vector is complete, since growth could move the strings.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const rlimit fileSize{options.fileSizeLimit, options.fileSizeLimit};

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int outFd = ::fileno(out.get());
    if (capture == Capture::OutputIsFull) outFd = ::open("/dev/full", O_WRONLY);
    if (capture == Capture::OutputIsShut) {
      // With the read end closed before the exec, writes find no reader.
      int ends[2];
      outFd = ::pipe(ends) == 0 && ::close(ends[0]) == 0 ? ends[1] : -1;
    }
    // Merged streams share one file offset, so neither overwrites the other; err stays empty.
    const int errFd = capture == Capture::Merged ? outFd : ::fileno(err.get());
    if (outFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 || ::dup2(errFd, STDERR_FILENO) < 0 ||
        ::chdir(workDir.c_str()) != 0 ||
        (fileSize.rlim_cur != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)) {
      ::_exit(127);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }

  int wstatus = 0;
  for (;;) {
    // Stops are reported only when onStop is set; it must see that the child resumes or dies, or
    // the next wait blocks.
    if (::waitpid(pid, &wstatus, options.onStop ? WUNTRACED : 0) != pid) {
      throw std::runtime_error("waitpid failed");
    }
    if (!WIFSTOPPED(wstatus)) break;
    options.onStop(pid);
  }
  ProcessResult result;
  // Exit code 3 gives 3, death by signal 9 gives -9.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
  result.out = ReadAll(out.get());
  result.err = ReadAll(err.get());
  return result;
}
