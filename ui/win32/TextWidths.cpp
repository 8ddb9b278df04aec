/*
 * Measures a caption twice: GDI gives its extent, then the text is drawn into an off-screen bitmap
 * whose pixels are searched for the rightmost inked column. The extent comes first because it
 * sizes the bitmap.
 */
#include "TextWidths.h"

#include "GdiObject.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vorlo {

TextWidths WidthsOf(HWND window, HFONT font, const std::wstring& text) {
  const WindowDc screen(window);
  SIZE size{};
  {
    const SelectedObject selected(screen.Get(), font);
    GetTextExtentPoint32W(screen.Get(), text.c_str(), int(text.size()), &size);
  }
  // Room for letters drawn half as wide again as measured, and their
  // overhangs: black on white, read back as 32-bit pixels.
  const int width = int(size.cx) * 3 / 2 + int(size.cy);
  const int height = std::max(int(size.cy), 1);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  // An extent of 100 by 16 gives 100 * 3 / 2 + 16 = 166 columns.
  format.bmiHeader.biWidth = width;
  // Negative height stores the top row first; 32-bit rows have no padding, so row y starts at y *
  // width.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const UniqueBitmap picture(
      CreateDIBSection(screen.Get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  const MemoryDc dc(screen.Get());
  if (!picture || !bits || !dc)
    throw std::runtime_error("The window's captions cannot be measured");
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::fill_n(static_cast<std::uint32_t*>(bits), size_t(width) * size_t(height), 0xFFFFFFu);
  {
    const SelectedObject selectedPicture(dc.Get(), picture.Get());
    const SelectedObject selectedFont(dc.Get(), font);
    SetTextColor(dc.Get(), RGB(0, 0, 0));
    SetBkMode(dc.Get(), TRANSPARENT);
    TextOutW(dc.Get(), 0, 0, text.c_str(), int(text.size()));
    // GDI may batch drawing, so it must finish before the pixels are read directly.
    GdiFlush();
  }
  int inked = 0;
  for (int y = 0; y < height; ++y) {
    // Columns left of inked cannot raise it: at 40, a row is searched from column 40, and ink
    // there makes it 41.
    for (int x = inked; x < width; ++x) {
      if ((pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu) != 0xFFFFFFu) inked = x + 1;
    }
  }
  return {int(size.cx), std::max(int(size.cx), inked)};
}

} // namespace vorlo
