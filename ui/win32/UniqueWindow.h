// A window the program made and owns on its own, as a modeless dialog:
// destroyed once, unless it went by itself and was released.
#pragma once

#include <utility>
#include <windows.h>

namespace vorlo {

class UniqueWindow {
public:
  UniqueWindow() = default;
  // Its owner may have taken it along already.
  ~UniqueWindow() { Reset(nullptr); }
  UniqueWindow(const UniqueWindow&) = delete;
  UniqueWindow& operator=(const UniqueWindow&) = delete;

  HWND Get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }
  void Reset(HWND window) {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = window;
  }
  // Once it destroys itself, as a dialog does on its Cancel.
  void Release() { window_ = nullptr; }

private:
  HWND window_ = nullptr;
};

} // namespace vorlo
