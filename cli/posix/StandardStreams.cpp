#include "StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vorlo {

// The bytes as they are: file names that are not UTF-8 come back as given.
int WriteText(StandardStream stream, std::string_view text) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

std::string ErrorWords(int error) {
  return std::strerror(error);
}

} // namespace vorlo
