/*
 * Builds the mode texts for usage, help and error messages from kModes, so that a mode added to
 * the table shows up in them without a change here.
 */
#include "ModeHelp.h"

#include "numbers/FormatDecimal.h"
#include "run/Modes.h"

#include <algorithm>

namespace vorlo {

namespace {

std::string StepOf(int32_t divisor) {
  char text[kFormatDecimalMax];
  // The string takes its length from the formatter's result. A divisor of 8 stands for a step of
  // 0.125.
  return {text, FormatDecimalTo(text, 1.0 / divisor, kZtqFormat)};
}

std::string GridSteps(const Mode& mode) {
  if (mode.xyDivisor == mode.zDivisor) return StepOf(mode.xyDivisor) + " for all three";
  return StepOf(mode.xyDivisor) + " for m41 and m43, " + StepOf(mode.zDivisor) + " for m42";
}

} // namespace

std::string ModeTags(std::string_view separator, std::string_view lastSeparator) {
  std::string tags;
  for (size_t i = 0; i < kModes.size(); ++i) {
    if (i > 0) tags += i + 1 == kModes.size() ? lastSeparator : separator;
    tags += kModes[i].tag;
  }
  return tags;
}

std::string ModeHelp(size_t indent) {
  size_t width = 0;
  for (const Mode& mode : kModes) width = std::max(width, mode.tag.size());
  std::string help;
  for (const Mode& mode : kModes) {
    // Pads to the longest tag plus two blanks: beside a tag of 3 characters, one of 2 gets 3
    // blanks.
    help.append(indent, ' ').append(mode.tag).append(width + 2 - mode.tag.size(), ' ');
    help += GridSteps(mode);
    // The front entry is also what CommandLine::mode starts with; the two must stay the same.
    if (&mode == &kModes.front()) help += " (default)";
    help += '\n';
  }
  return help;
}

} // namespace vorlo
