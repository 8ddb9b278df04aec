#include "ModeHelp.h"

#include "numbers/FormatDecimal.h"
#include "run/Modes.h"

namespace vorlo {

namespace {

std::string StepOf(int32_t divisor) {
  char text[kFormatDecimalMax];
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

std::string ModeHelp() {
  const std::string option = "  --mode " + ModeTags("|", "|") + "  ";
  std::string help = option + "grid steps: ";
  for (size_t i = 0; i < kModes.size(); ++i) {
    if (i > 0) help += std::string(option.size(), ' ');
    help.append(kModes[i].tag).append(" ").append(GridSteps(kModes[i]));
    if (i == 0) help += " (default)";
    help += i + 1 < kModes.size() ? ";\n" : "\n";
  }
  return help;
}

} // namespace vorlo
