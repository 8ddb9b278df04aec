// vorlofix-cli: the fix run of the window, for batch use and scripts.
#pragma once

#include <span>
#include <string>

namespace vorlo {

// Runs the program on its arguments (without the program's name); returns
// its exit status.
int RunCommandLine(std::span<const std::u16string> args);

} // namespace vorlo
