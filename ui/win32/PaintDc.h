// The device context of a window's WM_PAINT, from BeginPaint to EndPaint.
#pragma once

#include <windows.h>

namespace vorlo {

class PaintDc {
public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDc() { EndPaint(window_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC Get() const { return dc_; }
  // What needs painting, in client coordinates.
  const RECT& Area() const { return paint_.rcPaint; }

private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

} // namespace vorlo
