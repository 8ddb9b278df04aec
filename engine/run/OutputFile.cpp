/*
 * Gathers lines in one block, which goes to the staged file once full and at Publish.
 */
#include "run/OutputFile.h"

#include <algorithm>
#include <cstring>

namespace vorlo {

OutputFile::OutputFile(std::u16string_view folder, std::u16string_view name, const InputFile& input)
    : file_(folder, name, input), block_(new char[kBlockSize]) {}

void OutputFile::WriteLine(std::string_view line) {
  // With its CR LF, a line of 131070 bytes just fits an empty block.
  if (kBlockSize - used_ >= line.size() + 2) {
    std::memcpy(block_.get() + used_, line.data(), line.size());
    used_ += line.size();
    block_[used_++] = '\r';
    block_[used_++] = '\n';
    return;
  }
  Put(line.data(), line.size());
  Put("\r\n", 2);
}

void OutputFile::Put(const char* data, size_t size) {
  while (size > 0) {
    if (used_ == kBlockSize) Flush();
    // Only an empty block may be bypassed, or the data would overtake bytes still waiting in it.
    if (used_ == 0 && size >= kBlockSize) {
      file_.Write(data, size);
      return;
    }
    const size_t part = std::min(size, kBlockSize - used_);
    std::memcpy(block_.get() + used_, data, part);
    used_ += part;
    data += part;
    size -= part;
  }
}

void OutputFile::Flush() {
  file_.Write(block_.get(), used_);
  used_ = 0;
}

bool OutputFile::Publish(std::u16string_view name) {
  // The last, partly filled block must reach the file before it takes its name.
  Flush();
  return file_.Publish(name);
}

} // namespace vorlo
