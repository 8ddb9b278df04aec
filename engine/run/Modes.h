// The modes the user chooses between: the grids of the three coordinates and
// the tag that names the output.
#pragma once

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

// The mode with that tag, exactly as written; nullptr when there is none.
inline const Mode* FindMode(std::string_view tag) {
  for (const Mode& mode : kModes) {
    if (mode.tag == tag) return &mode;
  }
  return nullptr;
}

} // namespace vorlo
