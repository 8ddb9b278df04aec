#include "ConsoleHost.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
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

ConsoleHost::ConsoleHost() : buffer_(new char[kCapacity]) {}

void ConsoleHost::AppendLog(std::u16string_view line) {
  // Log lines are nearly always ASCII: narrow them straight into the buffer
  // with the line break, noting on the way whether any character was not.
  const size_t size = line.size() + 1;
  if (size <= kCapacity) {
    if (kCapacity - used_ < size) Flush();
    char* const out = buffer_.get() + used_;
    const char16_t* const in = line.data();
    char16_t seen = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      seen |= in[i];
      out[i] = static_cast<char>(in[i]);
    }
    if (seen < 0x80) {
      out[line.size()] = '\n';
      used_ += size;
      return;
    }
  }
  Put(ToUtf8(line));
  Put("\n");
}

void ConsoleHost::Put(std::string_view bytes) {
  if (kCapacity - used_ < bytes.size()) Flush();
  if (bytes.size() >= kCapacity) {
    if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, bytes);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.get() + used_);
  used_ += bytes.size();
}

void ConsoleHost::Flush() {
  if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, {buffer_.get(), used_});
  used_ = 0;
}

void ConsoleHost::ReportError(std::string_view line) {
  Flush();
  std::string text(line);
  text += '\n';
  WriteAll(STDERR_FILENO, text);
}

} // namespace vorlo
