// Paths as the system delimits them.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

struct PathParts {
  std::u16string_view folder;   // up to and including the last delimiter; empty without one
  std::u16string_view fileName; // everything after it
};

PathParts SplitPath(std::u16string_view path);

// A file name in a folder part as SplitPath gives it.
inline std::u16string JoinPath(std::u16string_view folder, std::u16string_view fileName) {
  std::u16string path(folder);
  return path.append(fileName);
}

} // namespace vorlo
