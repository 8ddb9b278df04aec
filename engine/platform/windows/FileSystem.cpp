#include "platform/FileSystem.h"

#include "base/Errors.h"
#include "numbers/IntegerText.h"
#include "platform/Path.h"
#include "platform/windows/UniqueHandle.h"

#include <algorithm>
#include <random>
#include <string>
#include <windows.h>

namespace vorlo {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The longest name NTFS, FAT's long names and exFAT take, in UTF-16 units.
constexpr size_t kNameMax = 255;

// Reads and writes are asked for in pieces a DWORD can count.
constexpr DWORD kLargestTransfer = DWORD{1} << 30;

// The system's error codes are the report's own: 2 to 5 by their messages,
// the rest by number.
[[noreturn]] void ThrowFileError(DWORD error, std::u16string_view path) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
    throw FileNotFound();
  case ERROR_PATH_NOT_FOUND:
  case ERROR_FILENAME_EXCED_RANGE: // a name too long for the file system
    throw FileError(3, u"Invalid file name - " + std::u16string(path));
  case ERROR_TOO_MANY_OPEN_FILES:
    throw FileError(4, u"Too many open files");
  case ERROR_ACCESS_DENIED:
    throw FileError(5, u"File access denied");
  default: {
    std::u16string message = u"I/O error ";
    AppendInteger(message, static_cast<int64_t>(error));
    throw FileError(static_cast<int32_t>(error), std::move(message));
  }
  }
}

bool NameTaken(DWORD error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// A hidden name beside target that no other program is likely to pick; it
// is created exclusively all the same.
std::u16string TemporaryName(std::u16string_view target) {
  static constexpr char16_t kLetters[] =
      u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::u16string_view kSuffix = u".tmp";
  constexpr size_t kRandomLetters = 6;
  std::random_device random;
  const size_t room = kNameMax - 2 - kRandomLetters - kSuffix.size();
  std::u16string name(u".");
  name.append(target.substr(0, room)).append(u".");
  for (size_t i = 0; i < kRandomLetters; ++i)
    name += kLetters[random() % (std::size(kLetters) - 1)];
  return name.append(kSuffix);
}

} // namespace

bool FileExists(std::u16string_view path) {
  // Any entry takes the name: a file, a folder, a link (whatever it points
  // to). Publishing never replaces, so a name wrongly thought free only costs
  // the next number.
  const std::u16string name(path);
  if (::GetFileAttributesW(Wide(name)) != INVALID_FILE_ATTRIBUTES) return true;
  switch (::GetLastError()) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_NAME:
  case ERROR_FILENAME_EXCED_RANGE:
    return false;
  case ERROR_SHARING_VIOLATION: // in use by the system, as pagefile.sys
    return true;
  default:
    break;
  }
  // Where the entry's attributes may not be read, its folder's listing
  // still shows it.
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(Wide(name), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

struct InputFile::State {
  std::u16string path;
  UniqueHandle file;
  uint64_t size = 0;
  // No program can set the time of the last change back, as it can the
  // time of the last write.
  int64_t written = 0;
  int64_t changed = 0;
};

InputFile::InputFile(std::u16string_view path)
    : state_(new State{std::u16string(path), {}, 0, {}}) {
  // Shared as a text editor shares what it reads: others may read it, and
  // rename or delete it, but not write it meanwhile.
  state_->file = UniqueHandle(::CreateFileW(Wide(state_->path), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!state_->file.Valid()) ThrowFileError(::GetLastError(), path);
  // Consoles, pipes and devices may never end, or change as they are read.
  if (::GetFileType(state_->file.Get()) != FILE_TYPE_DISK) {
    throw NotARegularFile();
  }
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(state_->file.Get(), &size)) {
    const DWORD error = ::GetLastError();
    // Some devices pass for disk files, as NUL does under Wine, but have no size.
    if (error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION) {
      throw NotARegularFile();
    }
    ThrowFileError(error, path);
  }
  state_->size = static_cast<uint64_t>(size.QuadPart);
  FILE_BASIC_INFO times;
  if (!::GetFileInformationByHandleEx(state_->file.Get(), FileBasicInfo, &times, sizeof times)) {
    ThrowFileError(::GetLastError(), path);
  }
  state_->written = times.LastWriteTime.QuadPart;
  state_->changed = times.ChangeTime.QuadPart;
}

InputFile::~InputFile() = default;

uint64_t InputFile::Size() const {
  return state_->size;
}

bool InputFile::ChangedSinceOpened() const {
  const HANDLE file = state_->file.Get();
  LARGE_INTEGER size;
  FILE_BASIC_INFO times;
  if (!::GetFileSizeEx(file, &size) ||
      !::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times)) {
    ThrowFileError(::GetLastError(), state_->path);
  }
  if (static_cast<uint64_t>(size.QuadPart) != state_->size ||
      times.LastWriteTime.QuadPart != state_->written) {
    return true;
  }
  if (times.ChangeTime.QuadPart == state_->changed) return false;
  // The time of the last change moves also as the file gets a new name,
  // which leaves what is read as it was; then its path no longer leads to
  // it. Anything else counts: a change of its attributes or times.
  const UniqueHandle named(::CreateFileW(Wide(state_->path), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION open;
  BY_HANDLE_FILE_INFORMATION found;
  return named.Valid() && ::GetFileInformationByHandle(file, &open) &&
         ::GetFileInformationByHandle(named.Get(), &found) &&
         open.dwVolumeSerialNumber == found.dwVolumeSerialNumber &&
         open.nFileIndexHigh == found.nFileIndexHigh && open.nFileIndexLow == found.nFileIndexLow;
}

size_t InputFile::Peek(char* into, size_t size) {
  const HANDLE file = state_->file.Get();
  LARGE_INTEGER reading;
  const LARGE_INTEGER start{};
  if (!::SetFilePointerEx(file, start, &reading, FILE_CURRENT) ||
      !::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
    ThrowFileError(::GetLastError(), state_->path);
  }
  size_t done = 0;
  while (done < size) {
    const size_t n = Read(into + done, size - done);
    if (n == 0) break;
    done += n;
  }
  if (!::SetFilePointerEx(file, reading, nullptr, FILE_BEGIN)) {
    ThrowFileError(::GetLastError(), state_->path);
  }
  return done;
}

size_t InputFile::Read(char* into, size_t size) {
  DWORD n = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, kLargestTransfer));
  if (!::ReadFile(state_->file.Get(), into, wanted, &n, nullptr)) {
    ThrowFileError(::GetLastError(), state_->path);
  }
  return n;
}

struct StagedFile::State {
  std::u16string folder;
  std::u16string name;
  std::u16string temporary; // its path
  UniqueHandle file;        // open until it is published
  bool published = false;
};

// Windows has no unnamed files: staged files always have hidden names.
StagedFile::StagedFile(std::u16string_view folder, std::u16string_view name, const InputFile&,
                       Staging)
    : state_(new State{std::u16string(folder), std::u16string(name), {}, {}, false}) {
  // The new file takes the access rights its folder gives, as any new file
  // does on Windows.
  const std::u16string path = JoinPath(folder, name);
  if (name.size() > kNameMax) ThrowFileError(ERROR_FILENAME_EXCED_RANGE, path);
  for (;;) {
    std::u16string temporary = JoinPath(folder, TemporaryName(name));
    // Others may read it, not write or delete it; DELETE lets a failed run
    // remove it through the handle.
    state_->file =
        UniqueHandle(::CreateFileW(Wide(temporary), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (state_->file.Valid()) {
      state_->temporary = std::move(temporary);
      return;
    }
    const DWORD error = ::GetLastError();
    if (!NameTaken(error)) ThrowFileError(error, path);
  }
}

StagedFile::~StagedFile() {
  State& state = *state_;
  if (state.published) return;
  if (state.file.Valid()) {
    // Deleted when the handle closes, whoever else has it open for reading.
    FILE_DISPOSITION_INFO disposition{TRUE};
    ::SetFileInformationByHandle(state.file.Get(), FileDispositionInfo, &disposition,
                                 sizeof disposition);
  } else if (!state.temporary.empty()) {
    ::DeleteFileW(Wide(state.temporary));
  }
}

void StagedFile::Write(const char* data, size_t size) {
  while (size > 0) {
    DWORD n = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, kLargestTransfer));
    if (!::WriteFile(state_->file.Get(), data, wanted, &n, nullptr)) {
      ThrowFileError(::GetLastError(), JoinPath(state_->folder, state_->name));
    }
    data += n;
    size -= n;
  }
}

bool StagedFile::Publish(std::u16string_view name) {
  State& state = *state_;
  const std::u16string path = JoinPath(state.folder, name);
  if (state.file.Valid()) {
    // On disk and no longer hidden before it gets a name, so the name never
    // shows a partial or hidden file.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    if (!::FlushFileBuffers(state.file.Get()) ||
        !::SetFileInformationByHandle(state.file.Get(), FileBasicInfo, &basic, sizeof basic)) {
      ThrowFileError(::GetLastError(), path);
    }
    if (!state.file.Close()) ThrowFileError(::GetLastError(), path);
  }
  // Without MOVEFILE_REPLACE_EXISTING: a name taken meanwhile is reported,
  // not lost.
  if (!::MoveFileExW(Wide(state.temporary), Wide(path), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    if (NameTaken(error)) return false;
    // A folder under the name refuses access rather than say it exists.
    if (error == ERROR_ACCESS_DENIED &&
        ::GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES) {
      return false;
    }
    ThrowFileError(error, path);
  }
  state.published = true;
  return true;
}

} // namespace vorlo
