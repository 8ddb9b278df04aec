// Owns a Win32 file handle and closes it once.
#pragma once

#include <utility>
#include <windows.h>

namespace vorlo {

class UniqueHandle {
public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Close(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.Release();
    }
    return *this;
  }

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Whether the close succeeded; closing nothing succeeds.
  bool Close() { return !Valid() || ::CloseHandle(Release()) != 0; }

private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace vorlo
