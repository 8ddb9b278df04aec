// How wide a caption is in a font: as the system measures it and as it
// draws it. The two differ where a face draws its letters wider than it
// reports their advances (Wine's Tahoma at 14 pixels, for one), and a
// caption given only the measured width then loses its last letters.
#pragma once

#include <string>
#include <windows.h>

namespace vorlo {

struct TextWidths {
  int measured = 0;
  // At least measured: up to the last column the drawn text inks.
  int drawn = 0;
};

// On one line, in font as window's device context has it. Throws when no
// drawing can be made to look at.
TextWidths WidthsOf(HWND window, HFONT font, const std::wstring& text);

} // namespace vorlo
