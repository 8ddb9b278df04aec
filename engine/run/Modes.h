// The modes the user chooses between: the grids of the three coordinates and
// the tag that names the output.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vorlo {

struct Mode {
  std::string_view tag; // as the user chooses it and output names carry it
  int32_t xyDivisor;    // grid step 1 / xyDivisor for m41 and m43
  int32_t zDivisor;     // grid step 1 / zDivisor for m42
};

// The first is the mode a program starts in.
inline constexpr std::array<Mode, 2> kModes = {{{"KK", 10, 5}, {"GK", 8, 8}}};

// The mode with that tag in any ASCII case ("gk" is GK): tags are ASCII, and
// no locale may decide which mode runs. nullptr when there is none.
inline const Mode* FindMode(std::string_view tag) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (const Mode& mode : kModes) {
    if (std::ranges::equal(mode.tag, tag, {}, lower, lower)) return &mode;
  }
  return nullptr;
}

} // namespace vorlo
