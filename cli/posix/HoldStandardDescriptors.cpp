#include "posix/HoldStandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace vorlo {

void HoldStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Those below it are open by now, so the lowest free number is this one.
    // Not passed on: a program started from here finds it closed, as given.
    ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
}

} // namespace vorlo
