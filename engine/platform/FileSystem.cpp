#include "platform/FileSystem.h"

#include "Errors.h"
#include "IntegerText.h"
#include "Utf8.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

namespace {

[[noreturn]] void ThrowFileError(int error, std::u16string_view path) {
  switch (error) {
  case ENOENT:
    throw EInOutError(2, u"The specified file was not found");
  case ENOTDIR:
  case ENAMETOOLONG:
    throw EInOutError(3, u"Invalid file name - " + std::u16string(path));
  case EMFILE:
  case ENFILE:
    throw EInOutError(4, u"Too many open files");
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    throw EInOutError(5, u"File access denied");
  default:
    std::u16string message = u"I/O error ";
    AppendInteger(message, error);
    throw EInOutError(error, std::move(message));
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

// A hidden name beside target that no other program is likely to pick; it is
// created exclusively all the same.
std::string TemporaryName(std::string_view target) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::string_view kSuffix = ".tmp";
  constexpr size_t kRandomLetters = 6;
  std::random_device random;
  const size_t room = NAME_MAX - 2 - kRandomLetters - kSuffix.size();
  std::string name(".");
  name.append(target.substr(0, room)).append(".");
  for (size_t i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  name.append(kSuffix);
  return name;
}

} // namespace

bool FileExists(std::u16string_view path) {
  const std::string name = ToUtf8(path);
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return false;
  // Attributes that cannot be read: taken when some entry that is not a
  // folder carries the name.
  return ::lstat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

InputFile::InputFile(std::u16string_view path) : path_(path) {
  const std::string name = ToUtf8(path);
  fd_ = UniqueFd(Open(AT_FDCWD, name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd_.Get() < 0) {
    const int error = errno;
    // A missing folder on the way makes the name invalid, not the file missing.
    ThrowFileError(error == ENOENT && !IsFolder(FolderOf(name)) ? ENOTDIR : error, path);
  }
  struct stat st;
  if (::fstat(fd_.Get(), &st) != 0) ThrowFileError(errno, path);
  if (S_ISDIR(st.st_mode)) ThrowFileError(EISDIR, path);
}

size_t InputFile::Read(char* into, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_.Get(), into, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) ThrowFileError(errno, path_);
  }
}

StagedFile::StagedFile(std::u16string_view folder, std::u16string_view name)
    : folderPath_(folder), name_(name) {
  const std::u16string path = folderPath_ + name_;
  const std::string target = ToUtf8(name);
  if (target.size() > NAME_MAX || ToUtf8(path).size() >= PATH_MAX) {
    ThrowFileError(ENAMETOOLONG, path);
  }
  const std::string folderName = folder.empty() ? std::string(".") : ToUtf8(folder);
  folder_ = UniqueFd(Open(AT_FDCWD, folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_.Get() < 0) ThrowCreateError(errno, path);

  struct stat st;
  if (::fstatat(folder_.Get(), target.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)) {
    ThrowFileError(EISDIR, path);
  }

#if defined(O_TMPFILE)
  // An unnamed file in the folder: whatever ends the program, even a signal,
  // nothing of it stays behind. Naming it later goes through /proc.
  if (::access("/proc/self/fd", F_OK) == 0) {
    file_ = UniqueFd(Open(folder_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file_.Get() >= 0) return;
    // Older kernels and some file systems know no unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowCreateError(errno, path);
  }
#endif
  for (;;) {
    std::string temporary = TemporaryName(target);
    file_ = UniqueFd(Open(folder_.Get(), temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file_.Get() >= 0) {
      temporary_ = std::move(temporary);
      return;
    }
    if (errno != EEXIST) ThrowCreateError(errno, path);
  }
}

StagedFile::~StagedFile() {
  if (!temporary_.empty() && !published_) ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
}

void StagedFile::Write(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(file_.Get(), data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, folderPath_ + name_);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

bool StagedFile::Publish(std::u16string_view name) {
  const std::u16string path = folderPath_ + std::u16string(name);
  const std::string target = ToUtf8(name);
  const int folder = folder_.Get();
  if (temporary_.empty()) {
    // Synced before it gets a name, so the name never shows a partial file.
    if (::fsync(file_.Get()) != 0) ThrowFileError(errno, path);
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    if (::linkat(AT_FDCWD, self.c_str(), folder, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) return false;
      ThrowFileError(errno, path);
    }
    // The content is synced and named; a late close error changes nothing.
    file_ = UniqueFd();
  } else {
    if (file_.Get() >= 0) {
      if (::fsync(file_.Get()) != 0) ThrowFileError(errno, path);
      if (::close(file_.Release()) != 0) ThrowFileError(errno, path);
    }
    // Publishing never replaces: a name taken meanwhile is reported, not lost.
#if defined(__linux__)
    if (::renameat2(folder, temporary_.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0) {
      published_ = true;
    } else if (errno == EEXIST) {
      return false;
    } else if (errno != EINVAL && errno != ENOSYS) {
      ThrowFileError(errno, path);
    }
#endif
    // Where no-replace renaming is missing or refused, a hard link does the same.
    if (!published_) {
      if (::linkat(folder, temporary_.c_str(), folder, target.c_str(), 0) != 0) {
        if (errno == EEXIST) return false;
        ThrowFileError(errno, path);
      }
      ::unlinkat(folder, temporary_.c_str(), 0);
    }
  }
  published_ = true;
  // The content is on disk already; some file systems cannot sync a folder,
  // which must not fail a run whose output now stands under its name.
  ::fsync(folder);
  return true;
}

} // namespace vorlo
