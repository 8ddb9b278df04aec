// The title a program goes by when it sets none: its executable's name.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

// The file name of executablePath without its folder ("/" or "\" before it),
// cut before its first ".", every character after the first in lower case:
// ".../VorloFix" gives "Vorlofix". Lower case is known for the Latin, Greek
// and Cyrillic letters of the Basic Multilingual Plane; others keep theirs.
std::u16string ApplicationTitle(std::u16string_view executablePath);

} // namespace vorlo
