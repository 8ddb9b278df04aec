// A Windows code page through the system's own conversions, called without
// flags: its replacement for undefined bytes, its best fit and default
// character for what it cannot hold.
#pragma once

#include "base/CodePage.h"

namespace vorlo {

class AnsiCodePage final : public CodePage {
public:
  explicit AnsiCodePage(unsigned id);

  std::u16string Decode(std::string_view bytes) const override;
  std::string Encode(std::u16string_view text) const override;
  bool OneBytePerCharacter() const override { return oneByte_; }

private:
  unsigned id_;
  bool oneByte_;
};

} // namespace vorlo
