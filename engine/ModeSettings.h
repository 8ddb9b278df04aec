// The grid of one mode: divisors of the grid steps and the tag in output names.
#pragma once

#include <cstdint>
#include <string>

namespace vorlo {

struct ModeSettings {
  int32_t xydiv = 10; // grid step 1/xydiv for m41 and m43
  int32_t zdiv = 5;   // grid step 1/zdiv for m42
  std::u16string tname = u"KK";
};

} // namespace vorlo
