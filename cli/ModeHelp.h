// What vorlofix-cli says about the modes, read from the mode table.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

// The tags joined by separator, the last two by lastSeparator: "KK or GK".
std::string ModeTags(std::string_view separator, std::string_view lastSeparator);

// The help's lines for --mode: each mode's grid steps, the default marked.
std::string ModeHelp();

} // namespace vorlo
