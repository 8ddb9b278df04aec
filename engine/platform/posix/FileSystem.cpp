#include "platform/FileSystem.h"

#include "base/Errors.h"
#include "base/Utf8.h"
#include "numbers/IntegerText.h"
#include "platform/Path.h"
#include "platform/posix/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

namespace {

[[noreturn]] void ThrowFileError(int error, std::u16string_view path) {
  switch (error) {
  case ENOENT:
    throw FileNotFound();
  case ENOTDIR:
  case ENAMETOOLONG:
    throw FileError(3, u"Invalid file name - " + std::u16string(path));
  case EMFILE:
  case ENFILE:
    throw FileError(4, u"Too many open files");
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    throw FileError(5, u"File access denied");
  default:
    // A bare number tells a user nothing; the system's words follow it.
    std::u16string message = u"I/O error ";
    AppendInteger(message, error);
    message.append(u": ").append(FromUtf8(std::strerror(error)));
    throw FileError(error, std::move(message));
  }
}

// Creating in a folder that is gone means the name is invalid.
[[noreturn]] void ThrowCreateError(int error, std::u16string_view path) {
  ThrowFileError(error == ENOENT ? ENOTDIR : error, path);
}

int Open(int folder, const char* name, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::openat(folder, name, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path: up to and including its last "/", "." if none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == path.npos ? std::string(".") : path.substr(0, slash + 1);
}

// The longest name the file system of folder takes; NAME_MAX where it cannot
// be asked.
size_t NameMax(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

// A hidden name beside target, at most nameMax long, that no other program is
// likely to pick; it is created exclusively all the same.
std::string TemporaryName(std::string_view target, size_t nameMax) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::string_view kSuffix = ".tmp";
  constexpr size_t kRandomLetters = 6;
  std::random_device random;
  const size_t room = nameMax - 2 - kRandomLetters - kSuffix.size();
  std::string name(".");
  name.append(target.substr(0, room)).append(".");
  for (size_t i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  name.append(kSuffix);
  return name;
}

// The file mode creation mask the program started with. umask() tells it
// only by replacing it, and a file created on another thread meanwhile would
// get the replacement: it is read before main, while no other thread runs.
const mode_t kMaskAtStart = [] {
  const mode_t mask = ::umask(077); // the most private, should one run all the same
  ::umask(mask);
  return mask;
}();

// The file mode creation mask as the kernel applies it now to a file created.
// Linux shows it without replacing it (since 4.7); where it cannot be read
// so, the mask the program started with, which neither program changes.
mode_t CreationMask() {
  char status[512];
  size_t size = 0;
  const UniqueFd file(Open(AT_FDCWD, "/proc/self/status", O_RDONLY | O_CLOEXEC));
  while (file.Get() >= 0 && size < sizeof status) {
    const ssize_t n = ::read(file.Get(), status + size, sizeof status - size);
    if (n > 0) {
      size += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  constexpr std::string_view kField = "\nUmask:\t";
  const std::string_view text(status, size);
  const size_t field = text.find(kField);
  // Only a whole line: the status goes on past what was read.
  if (field == text.npos || text.find('\n', field + kField.size()) == text.npos) {
    return kMaskAtStart;
  }
  return static_cast<mode_t>(std::strtoul(status + field + kField.size(), nullptr, 8)) & 0777;
}

// Gives the complete file under temporary the name target in folder without
// replacing anything there; false when the name is taken. The file gets the
// name at once where the system can rename without replacing, else by a
// hard link. Where it has neither (FAT and exFAT through FUSE, some network
// shares), the name is first taken by an empty file of the run's own, which
// a plain rename then replaces: any other entry under the name is kept, and
// the empty file goes again if the rename fails.
bool PublishNamed(int folder, const std::string& temporary, const std::string& target,
                  std::u16string_view path) {
#if defined(__linux__)
  if (::renameat2(folder, temporary.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) ThrowFileError(errno, path);
#endif
  if (::linkat(folder, temporary.c_str(), folder, target.c_str(), 0) == 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != EOPNOTSUPP) ThrowFileError(errno, path);
  {
    // Closed before it is replaced: FUSE keeps a replaced file that is still
    // open under a hidden name of its own.
    const UniqueFd reserved(
        Open(folder, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (reserved.Get() < 0) {
      if (errno == EEXIST) return false;
      ThrowCreateError(errno, path);
    }
  }
  if (::renameat(folder, temporary.c_str(), folder, target.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder, target.c_str(), 0);
    ThrowFileError(error, path);
  }
  return true;
}

} // namespace

bool FileExists(std::u16string_view path) {
  // Any entry takes the name: a file, a folder, a link (dangling or not), a
  // FIFO. A name that cannot be looked up at all (a folder on the way that
  // loops or may not be searched) is not taken: every number would fail the
  // same way, and creating the output reports why. Publishing never
  // replaces, so a name wrongly thought free only costs the next number.
  const std::string name = ToUtf8(path);
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0 || errno == EOVERFLOW;
}

struct InputFile::State {
  std::u16string path;
  UniqueFd fd;
  uint64_t size;
  // To the nanosecond, where the file system keeps that. No program can set
  // the time of the last status change back, as it can the other.
  timespec modified;
  timespec changed;
  mode_t permissions;
};

InputFile::InputFile(std::u16string_view path)
    : state_(new State{std::u16string(path), {}, 0, {}, {}, 0}) {
  const std::string name = ToUtf8(path);
  UniqueFd& fd = state_->fd;
  // Without blocking: opening a FIFO would wait for a writer for ever.
  fd = UniqueFd(Open(AT_FDCWD, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    const int error = errno;
    // A missing folder on the way makes the name invalid, not the file missing.
    ThrowFileError(error == ENOENT && !IsFolder(FolderOf(name)) ? ENOTDIR : error, path);
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) ThrowFileError(errno, path);
  if (S_ISDIR(st.st_mode)) ThrowFileError(EISDIR, path);
  // Devices and FIFOs may never end, or change as they are read.
  if (!S_ISREG(st.st_mode)) throw NotARegularFile();
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ThrowFileError(errno, path);
  }
  state_->size = static_cast<uint64_t>(st.st_size);
  state_->modified = st.st_mtim;
  state_->changed = st.st_ctim;
  state_->permissions = st.st_mode & 0777;
}

InputFile::~InputFile() = default;

uint64_t InputFile::Size() const {
  return state_->size;
}

bool InputFile::ChangedSinceOpened() const {
  struct stat st;
  if (::fstat(state_->fd.Get(), &st) != 0) ThrowFileError(errno, state_->path);
  const auto differs = [](const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec || a.tv_nsec != b.tv_nsec;
  };
  if (static_cast<uint64_t>(st.st_size) != state_->size || differs(st.st_mtim, state_->modified)) {
    return true;
  }
  if (!differs(st.st_ctim, state_->changed)) return false;
  // The status changes also as the file gets a new name or loses its name to
  // another, which leaves what is read as it was; then its path no longer
  // leads to it. Anything else counts: a write whose time was put back, or a
  // change of permissions, links or attributes.
  struct stat named;
  return ::stat(ToUtf8(state_->path).c_str(), &named) == 0 && named.st_dev == st.st_dev &&
         named.st_ino == st.st_ino;
}

size_t InputFile::Peek(char* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(state_->fd.Get(), into + done, size - done, static_cast<off_t>(done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, state_->path);
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t InputFile::Read(char* into, size_t size) {
  for (;;) {
    const ssize_t n = ::read(state_->fd.Get(), into, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) ThrowFileError(errno, state_->path);
  }
}

struct StagedFile::State {
  std::u16string folderPath; // for messages, as given
  std::u16string name;
  UniqueFd folder;
  UniqueFd file;
  std::string temporary; // its name in the folder; empty while it has none
  mode_t permissions;    // for a file with a name, once it is complete
  bool published = false;
};

StagedFile::StagedFile(std::u16string_view folder, std::u16string_view name,
                       const InputFile& modelledOn, Staging staging)
    : state_(new State{std::u16string(folder), std::u16string(name), {}, {}, {}, 0, false}) {
  // The copy is no more open than its original; the umask still applies.
  const mode_t permissions = modelledOn.state_->permissions;
  UniqueFd& folderFd = state_->folder;
  UniqueFd& file = state_->file;
  const std::u16string path = JoinPath(folder, name);
  const std::string target = ToUtf8(name);
  const std::string folderName = folder.empty() ? std::string(".") : ToUtf8(folder);
  const size_t nameMax = NameMax(folderName);
  if (target.size() > nameMax || ToUtf8(path).size() >= PATH_MAX) {
    ThrowFileError(ENAMETOOLONG, path);
  }
  folderFd = UniqueFd(Open(AT_FDCWD, folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.Get() < 0) ThrowCreateError(errno, path);

#if defined(O_TMPFILE)
  // An unnamed file in the folder: whatever ends the program, even a signal,
  // nothing of it stays behind. Naming it later goes through /proc.
  if (staging == Staging::UnnamedWherePossible && ::access("/proc/self/fd", F_OK) == 0) {
    file = UniqueFd(Open(folderFd.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions));
    if (file.Get() >= 0) return;
    // Older kernels and some file systems know no unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowCreateError(errno, path);
  }
#endif
  // Under a name, anyone who may search the folder could open the file while
  // it is written: it is the owner's alone until published, then gets the
  // bits an unnamed file gets as it is created.
  state_->permissions = permissions & ~CreationMask();
  for (;;) {
    std::string temporary = TemporaryName(target, nameMax);
    file = UniqueFd(Open(folderFd.Get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() >= 0) {
      state_->temporary = std::move(temporary);
      return;
    }
    if (errno != EEXIST) ThrowCreateError(errno, path);
  }
}

StagedFile::~StagedFile() {
  const State& state = *state_;
  if (!state.temporary.empty() && !state.published) {
    ::unlinkat(state.folder.Get(), state.temporary.c_str(), 0);
  }
}

void StagedFile::Write(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(state_->file.Get(), data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, JoinPath(state_->folderPath, state_->name));
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

bool StagedFile::Publish(std::u16string_view name) {
  UniqueFd& file = state_->file;
  const std::string& temporary = state_->temporary;
  bool& published = state_->published;
  const std::u16string path = JoinPath(state_->folderPath, name);
  const std::string target = ToUtf8(name);
  const int folder = state_->folder.Get();
  if (temporary.empty()) {
    // Synced before it gets a name, so the name never shows a partial file.
    if (::fsync(file.Get()) != 0) ThrowFileError(errno, path);
    const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
    if (::linkat(AT_FDCWD, self.c_str(), folder, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) return false;
      ThrowFileError(errno, path);
    }
    // The content is synced and named; a late close error changes nothing.
    file = UniqueFd();
  } else {
    if (file.Get() >= 0) {
      // Where the file system holds no such bits (FAT and exFAT refuse), the
      // file keeps those its mount gives every file; that fails no run.
      ::fchmod(file.Get(), state_->permissions);
      if (::fsync(file.Get()) != 0) ThrowFileError(errno, path);
      if (::close(file.Release()) != 0) ThrowFileError(errno, path);
    }
    if (!PublishNamed(folder, temporary, target, path)) return false;
  }
  published = true;
  // The content is on disk already; some file systems cannot sync a folder,
  // which must not fail a run whose output now stands under its name.
  ::fsync(folder);
  return true;
}

} // namespace vorlo
