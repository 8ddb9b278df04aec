// The object behind a window: made with the object as its creation parameter,
// the window keeps it in its user data from WM_NCCREATE to WM_NCDESTROY, and
// the object's handle member follows the window's life.
#pragma once

#include <windows.h>

namespace vorlo {

// For a window procedure: the object of window, or null when the message is
// one for DefWindowProc alone (before WM_NCCREATE, and WM_NCDESTROY, which
// clears handle).
template <class T> T* WindowObject(HWND window, UINT message, LPARAM l, HWND T::*handle) {
  if (message == WM_NCCREATE) {
    auto* made = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    made->*handle = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(made));
  }
  auto* object = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (object && message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    object->*handle = nullptr;
    return nullptr;
  }
  return object;
}

} // namespace vorlo
