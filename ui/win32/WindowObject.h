// The object behind a window: made with the object as its creation parameter,
// the window keeps it in its user data from WM_NCCREATE to WM_NCDESTROY, and
// the object's handle member follows the window's life.
#pragma once

#include "base/Errors.h"
#include "base/Utf8.h"

#include <exception>
#include <string>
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

// The window procedure of every window class of T: each message goes to
// T::Receive, with the object found as WindowObject finds it. No exception may
// cross into the system's code: one that a bug let escape goes to
// T::ReportEscaped, the message counts as handled, and the window stays as it
// was. Errors of runs never come this way: they end as report values.
template <class T, HWND T::*handle>
LRESULT CALLBACK GuardedProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  T* object = WindowObject(window, message, l, handle);
  if (!object) return DefWindowProcW(window, message, w, l);
  try {
    return object->Receive(message, w, l);
  } catch (...) {
    // Telling may fail in turn (no memory): then there is nothing left to do.
    try {
      try {
        throw;
      } catch (const Error& error) {
        object->ReportEscaped(error.Message());
      } catch (const std::exception& error) {
        object->ReportEscaped(FromUtf8(error.what()));
      }
    } catch (...) {
    }
  }
  return 0;
}

} // namespace vorlo
