// What vorlofix-cli says about the modes, read from the mode table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlo {

// The tags joined by separator, the last two by lastSeparator: "KK or GK".
std::string ModeTags(std::string_view separator, std::string_view lastSeparator);

// One line per mode, indented: its tag, its grid steps, the default marked.
std::string ModeHelp(size_t indent);

} // namespace vorlo
