/*
 * Defines renameat2, renameat, linkat and openat in the test program itself, so that its calls
 * land here before the C library's. Renames with flags, hard links and unnamed files fail with
 * fixed errors, while other renames and opens go on to the real functions found through dlsym. A
 * pending nextRenameError makes one plain rename fail first.
 */
#include "WithoutHardLinks.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace vorlo::test {

int nextRenameError = 0;

namespace {

// The C library's own definition of a function this file stands in for.
template <typename Function> Function* Next(const char* name) {
  // RTLD_NEXT skips the definition here, which would otherwise call itself without end.
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

} // namespace

} // namespace vorlo::test

using vorlo::test::Next;

// FAT through FUSE refuses the flag with EINVAL.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
  if (flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return renameat(fromFolder, from, toFolder, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  if (const int error = vorlo::test::nextRenameError; error != 0) {
    // Cleared before failing, so a second try goes through.
    vorlo::test::nextRenameError = 0;
    errno = error;
    return -1;
  }
  static const auto real = Next<int(int, const char*, int, const char*)>("renameat");
  return real(fromFolder, from, toFolder, to);
}

extern "C" int linkat(int, const char*, int, const char*, int) noexcept {
  errno = EPERM;
  return -1;
}

extern "C" int openat(int folder, const char* name, int flags, ...) {
  mode_t mode = 0;
  // O_TMPFILE has several bits, O_DIRECTORY among them, so only the whole mask counts. The mode
  // argument may be read only with these flags.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  static const auto real = Next<int(int, const char*, int, ...)>("openat");
  return real(folder, name, flags, mode);
}
