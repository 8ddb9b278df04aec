/*
 * Gives tests real files on disk: a randomly named folder under the test framework's temporary
 * directory, deleted with its contents by the destructor, and helpers that write, read and list in
 * it. A file that cannot be opened or written raises std::runtime_error, so a test stops at its
 * broken set-up. The wait for a later change time uses the same write helper to create a probe
 * file repeatedly and compares the two stamps.
 */
#include "TestFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorlo::test {

TempFolder::TempFolder() {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("vorlofix-run-" + std::to_string(random()) + std::to_string(random()));
    // False means the name is already taken, so another is drawn; other failures throw, which
    // keeps the loop from spinning on a missing parent.
    if (std::filesystem::create_directory(path_)) return;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing brings out errors the stream's destructor would swallow; a failed open shows here
  // too, as the stream is then already in a failed state.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

size_t NameMax(const std::filesystem::path& folder) {
#ifdef _WIN32
  // Every file system Windows writes to takes 255 UTF-16 units.
  static_cast<void>(folder);
  return 255;
#else
  // A result of -1 stands for an error as well as for no limit; both throw.
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (max <= 0) throw std::runtime_error("pathconf failed for " + folder.string());
  return static_cast<size_t>(max);
#endif
}

namespace {

#ifdef _WIN32
int64_t ChangeTime(const std::filesystem::path& file) {
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  FILE_BASIC_INFO basic{};
  const bool read = handle != INVALID_HANDLE_VALUE &&
                    ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  if (!read) throw std::runtime_error("cannot read the times of " + file.string());
  return basic.ChangeTime.QuadPart;
}
#else
int64_t ChangeTime(const std::filesystem::path& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + file.string());
  // Nanoseconds, widened to 64 bits before multiplying so that a narrower time_t cannot overflow.
  return int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
}
#endif

} // namespace

void WaitForLaterChangeTime(const std::filesystem::path& file) {
  const int64_t changed = ChangeTime(file);
  const std::filesystem::path probe = file.parent_path() / ".change-time-probe";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    // The probe lies in the same folder so that the same file system stamps it, and it is removed
    // before either way out of the loop.
    WriteBytes(probe, "");
    const int64_t now = ChangeTime(probe);
    std::filesystem::remove(probe);
    // An equal stamp is not enough: with changed at 500, a probe at 500 sleeps and tries again,
    // one at 501 returns.
    if (now > changed) return;
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the change time of " + file.string() + " stays ahead");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

} // namespace vorlo::test
