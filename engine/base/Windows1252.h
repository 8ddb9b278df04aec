// Windows-1252 as Windows converts it: every byte maps to its own character
// and back. POSIX systems have no ANSI code page; this one stands in for it,
// so that untouched bytes of any file survive a run.
#pragma once

#include "base/CodePage.h"

namespace vorlo {

class Windows1252 final : public CodePage {
public:
  static char16_t DecodeByte(char byte);

  std::u16string Decode(std::string_view bytes) const override;
  // Characters no byte decodes to become "?".
  std::string Encode(std::u16string_view text) const override;
  bool OneBytePerCharacter() const override { return true; }
};

} // namespace vorlo
