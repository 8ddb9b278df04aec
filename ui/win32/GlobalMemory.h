// Movable global memory, as the clipboard takes it: freed unless handed on,
// and locked for a scope.
#pragma once

#include <utility>
#include <windows.h>

namespace vorlo {

class GlobalMemory {
public:
  explicit GlobalMemory(size_t bytes) : memory_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  ~GlobalMemory() {
    if (memory_) GlobalFree(memory_);
  }
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;

  HGLOBAL Get() const { return memory_; }
  explicit operator bool() const { return memory_ != nullptr; }
  // Once its new owner, as the clipboard, took it.
  void Release() { memory_ = nullptr; }

private:
  HGLOBAL memory_;
};

// The memory's address while locked; null when the lock failed.
class GlobalLockScope {
public:
  explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), address_(GlobalLock(memory)) {}
  ~GlobalLockScope() {
    if (address_) GlobalUnlock(memory_);
  }
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;

  void* Get() const { return address_; }

private:
  HGLOBAL memory_;
  void* address_;
};

} // namespace vorlo
