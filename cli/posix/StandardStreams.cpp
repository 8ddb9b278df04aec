#include "StandardStreams.h"

#include "posix/StopSignalWatch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

namespace {

#ifdef PIPE_BUF
constexpr size_t kPiece = PIPE_BUF;
#else
constexpr size_t kPiece = _POSIX_PIPE_BUF;
#endif

struct Stream {
  explicit Stream(int number) : fd(number) {
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    fifo = known && S_ISFIFO(status.st_mode);
    waits = !known || fifo || S_ISSOCK(status.st_mode) || ::isatty(fd) == 1;
  }
  const int fd;
  // A pipe, a FIFO, a socket or a terminal waits on whoever is at its other
  // end; a file, a disk or a device such as /dev/null does not.
  bool waits;
  bool fifo; // a pipe or a FIFO
  std::atomic<bool> gaveUp{false};
};

// What a stream that poll found writable takes at once: PIPE_BUF bytes, or,
// on Linux, the pages of a pipe that its unread bytes leave free, so that a
// reader that keeps up, even loosely, is not slowed by small writes. Unread
// bytes hold at most one page more than they fill, where the first is partly
// read.
size_t Room(const Stream& stream) {
#if defined(F_GETPIPE_SZ)
  int unread = -1;
  if (stream.fifo && ::ioctl(stream.fd, FIONREAD, &unread) == 0 && unread >= 0) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const int size = ::fcntl(stream.fd, F_GETPIPE_SZ);
    if (page > 0 && size > 0) {
      const auto pageSize = static_cast<size_t>(page);
      const size_t held =
          unread == 0 ? 0 : (static_cast<size_t>(unread) + pageSize - 1) / pageSize + 1;
      const size_t pages = static_cast<size_t>(size) / pageSize;
      if (pages > held) return std::max((pages - held) * pageSize, kPiece);
    }
  }
#endif
  return kPiece;
}

Stream& StreamOf(StandardStream stream) {
  static Stream output(STDOUT_FILENO);
  static Stream error(STDERR_FILENO);
  return stream == StandardStream::Output ? output : error;
}

} // namespace

// The bytes as they are: file names that are not UTF-8 come back as given.
// Where the stream may wait, poll waits for it together with the stop signals'
// pipe, and then only as much goes out as a pipe that poll found writable
// takes at once. A write that waits all the same, as on a terminal with a
// little room, or one that a signal just before it left waiting, is cut by
// the watch a while after the stop. The stream's own flags are left as they
// are; it is shared with the program's parent.
int WriteText(StandardStream which, std::string_view text) {
  Stream& stream = StreamOf(which);
  while (!text.empty()) {
    if (stream.gaveUp.load(std::memory_order_relaxed)) return kGaveUp;
    size_t size = text.size();
    if (stream.waits) {
      const bool stopped = StopSignalCame();
      pollfd ends[] = {{stream.fd, POLLOUT, 0}, {stopped ? -1 : StopSignalFd(), POLLIN, 0}};
      const int ready = ::poll(ends, 2, stopped ? kPatienceMs : -1);
      if (ready < 0 && errno != EINTR) return errno;
      if (ready == 0) {
        stream.gaveUp.store(true, std::memory_order_relaxed);
        continue;
      }
      // The stop's own wake-up, or a signal: poll again, as after a stop.
      if (ready < 0 || ends[0].revents == 0) continue;
      size = std::min(size, Room(stream));
    }
    ssize_t n = 0;
    int error = 0;
    {
      const WatchedWrite watched;
      n = ::write(stream.fd, text.data(), size);
      error = n < 0 ? errno : 0;
      if (watched.Cut()) stream.gaveUp.store(true, std::memory_order_relaxed);
    }
    if (n < 0) {
      if (error == EINTR) continue;
      return error;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

std::string ErrorWords(int error) {
  return std::strerror(error);
}

} // namespace vorlo
