// Windows hands a program its arguments as typed and leaves their wildcards
// to it: here a FILE's are expanded, as a POSIX shell does before the start.
#pragma once

#include <string>
#include <vector>

namespace vorlo {

// The files a FILE names: the FILE itself unless its last component holds a
// "*" or "?". Else the files (not folders) of its folder whose long names that
// component matches ("*" any characters, "?" one, the rest in any case, as
// Windows compares names), in name order, each after the folder part as
// given; none when nothing matches or the folder part holds a wildcard too
// (the "?" of a leading "\\?\" is none).
std::vector<std::u16string> ExpandWildcards(const std::u16string& file);

} // namespace vorlo
