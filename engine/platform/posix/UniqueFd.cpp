/*
 * Closes a descriptor still held at destruction; after Release, -1 skips the call.
 */
#include "platform/posix/UniqueFd.h"

#include <unistd.h>

namespace vorlo {

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

} // namespace vorlo
