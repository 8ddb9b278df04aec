// The grid of one mode: divisors of the grid steps and the tag in output names.
#pragma once

#include <cstdint>
#include <string>

namespace vorlo {

struct ModeSettings {
  int32_t xydiv; // grid step 1/xydiv for m41 and m43
  int32_t zdiv;  // grid step 1/zdiv for m42
  std::u16string tname;
};

// The two modes the user chooses between; KK is the one a program starts in.
inline ModeSettings ModeKK() {
  return {10, 5, u"KK"};
}
inline ModeSettings ModeGK() {
  return {8, 8, u"GK"};
}

} // namespace vorlo
