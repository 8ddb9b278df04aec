#include "platform/Path.h"

namespace vorlo {

// "/" is the only delimiter: "\" and ":" are ordinary characters of a name.
PathParts SplitPath(std::u16string_view path) {
  const size_t slash = path.rfind(u'/');
  const size_t nameAt = slash == path.npos ? 0 : slash + 1;
  return {path.substr(0, nameAt), path.substr(nameAt)};
}

} // namespace vorlo
