// vorlofix-cli: the fix run of the window, for batch use and scripts.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vorlo {

// The files one FILE argument names, in the order they are to run; none when
// it is a pattern that matches nothing.
using ExpandFile = std::vector<std::u16string> (*)(const std::u16string& file);

// Runs the program on its arguments (without the program's name); returns
// its exit status. Each FILE names itself alone unless expand is given; all
// are expanded before the first runs, so that no pattern takes an output.
int RunCommandLine(std::span<const std::u16string> args, ExpandFile expand = nullptr);

} // namespace vorlo
