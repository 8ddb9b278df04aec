// line_copy: what a fix run's speed is measured against. Copies a file line by
// line through buffers of 1 MiB, each line ending in CR LF as a fix run writes
// it, with nothing fixed or logged, and syncs the copy as a fix run syncs its
// output.
//   line_copy INPUT OUTPUT
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBuffer = 1024 * 1024;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "line_copy: %s: %s\n", what, std::strerror(errno));
  std::_Exit(1);
}

class Output {
public:
  explicit Output(int fd) : fd_(fd), buffer_(kBuffer) {}

  void Put(std::string_view bytes) {
    while (!bytes.empty()) {
      if (used_ == kBuffer) Flush();
      const size_t part = std::min(bytes.size(), kBuffer - used_);
      std::memcpy(buffer_.data() + used_, bytes.data(), part);
      used_ += part;
      bytes.remove_prefix(part);
    }
  }

  void Flush() {
    for (size_t at = 0; at < used_;) {
      const ssize_t n = ::write(fd_, buffer_.data() + at, used_ - at);
      if (n < 0 && errno != EINTR) Fail("write");
      if (n > 0) at += static_cast<size_t>(n);
    }
    used_ = 0;
  }

private:
  int fd_;
  std::vector<char> buffer_;
  size_t used_ = 0;
};

// The line without its LF and a CR before it, then CR LF.
void PutLine(Output& out, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  out.Put(line);
  out.Put("\r\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: line_copy INPUT OUTPUT\n", stderr);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail(argv[1]);
  const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(argv[2]);
  Output out(fd);
  std::vector<char> buffer(kBuffer);
  size_t filled = 0; // bytes in buffer, a line's start first
  for (;;) {
    const ssize_t n = ::read(in, buffer.data() + filled, kBuffer - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("read");
    }
    filled += static_cast<size_t>(n);
    const std::string_view text(buffer.data(), filled);
    size_t at = 0;
    for (size_t lf = text.find('\n'); lf != text.npos; lf = text.find('\n', at)) {
      PutLine(out, text.substr(at, lf - at));
      at = lf + 1;
    }
    if (n == 0) {
      if (at < filled) PutLine(out, text.substr(at));
      break;
    }
    // A line longer than the buffer goes out in pieces.
    if (at == 0 && filled == kBuffer) {
      out.Put(text);
      filled = 0;
      continue;
    }
    std::memmove(buffer.data(), buffer.data() + at, filled - at);
    filled -= at;
  }
  out.Flush();
  if (::fsync(fd) != 0) Fail("fsync");
  if (::close(fd) != 0) Fail("close");
  return 0;
}
