#include "platform/Path.h"

namespace vorlo {

// "\", "/" and ":" all delimit: the system takes either slash, and a drive's
// colon ends the folder part, as in "C:house.ztq".
PathParts SplitPath(std::u16string_view path) {
  const size_t delimiter = path.find_last_of(u"\\/:");
  const size_t nameAt = delimiter == path.npos ? 0 : delimiter + 1;
  return {path.substr(0, nameAt), path.substr(nameAt)};
}

} // namespace vorlo
