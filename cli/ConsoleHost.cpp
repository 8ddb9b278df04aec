#include "ConsoleHost.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace vorlo {

namespace {

// Large enough that a log costs a few writes, small enough for a tiny footprint.
constexpr size_t kCapacity = 128 * 1024;

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

} // namespace

ConsoleHost::ConsoleHost(bool showLog) : showLog_(showLog), buffer_(new char[kCapacity]) {
  // Test hook: the process stops itself (SIGSTOP) once, on being handed this log line.
  if (const char* line = std::getenv("VORLOFIX_STOP_AT_LOG_LINE")) stopAt_ = line;
}

void ConsoleHost::AppendLog(std::string_view line) {
  if (stopAt_ && line == *stopAt_) {
    stopAt_.reset();
    std::raise(SIGSTOP);
  }
  if (showLog_) Print(line);
}

void ConsoleHost::Print(std::string_view line) {
  const size_t size = line.size() + 1;
  if (kCapacity - used_ < size) {
    Flush();
    if (size > kCapacity) {
      if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, line);
      if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, "\n");
      return;
    }
  }
  char* const out = buffer_.get() + used_;
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\n';
  used_ += size;
}

void ConsoleHost::Flush() {
  if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, {buffer_.get(), used_});
  used_ = 0;
}

void ConsoleHost::Report(std::string_view line) {
  Flush();
  std::string text(line);
  text += '\n';
  WriteAll(STDERR_FILENO, text);
}

} // namespace vorlo
