// The output of a fix run: every line followed by CR LF, collected into large
// blocks, in a file that takes its name only once it is complete.
#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace vorlo {

class OutputFile {
public:
  // Large enough that writing costs little beside the work on the lines.
  static constexpr size_t kBlockSize = 128 * 1024;

  // Throws FileError as creating folder + name would; the file gets the
  // access rights of input.
  OutputFile(std::u16string_view folder, std::u16string_view name, const InputFile& input);

  void WriteLine(std::string_view line);

  // Writes what is left and gives the file the name; false when that name is
  // taken by now. Without a successful Publish the file disappears.
  bool Publish(std::u16string_view name);

private:
  void Put(const char* data, size_t size);
  void Flush();

  StagedFile file_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
};

} // namespace vorlo
