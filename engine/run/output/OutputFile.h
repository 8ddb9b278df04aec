// The output of a fix run: every line followed by CR LF, collected into large
// blocks, in a file that takes its name only once it is complete.
#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace vorlo {

class OutputFile {
public:
  // Large enough that writing costs little beside the work on the lines.
  static constexpr size_t kBlockSize = 128 * 1024;

  // Throws FileError as creating folder + name would; the file gets the
  // access rights of input.
  OutputFile(std::u16string_view folder, std::u16string_view name, const InputFile& input,
             Staging staging);

  // Each block goes to the file as soon as the bytes that complete it come,
  // so the file is written at the same places, and fails at the same byte,
  // however the bytes are handed in: a line at a time or many lines at once.
  // Inline, so that a line end's copy is a store and no call.
  void Append(std::string_view bytes) {
    if (bytes.size() < kBlockSize - used_) {
      std::memcpy(block_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    CompleteBlock(bytes);
  }

  // How many more bytes the current block takes before it is complete.
  size_t Room() const { return kBlockSize - used_; }

  // Writes what is left and gives the file the name; false when that name is
  // taken by now. Without a successful Publish the file disappears.
  bool Publish(std::u16string_view name);

private:
  void CompleteBlock(std::string_view bytes);

  StagedFile file_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
};

} // namespace vorlo
