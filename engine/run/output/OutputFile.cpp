#include "run/output/OutputFile.h"

#include <cstring>

namespace vorlo {

OutputFile::OutputFile(std::u16string_view folder, std::u16string_view name, const InputFile& input,
                       Staging staging)
    : file_(folder, name, input, staging), block_(new char[kBlockSize]) {}

void OutputFile::CompleteBlock(std::string_view bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  const size_t room = kBlockSize - used_;
  // Whichever of the block's two parts is smaller is copied to the other, so
  // that at most half a block is ever copied to save a write; whole blocks
  // after it go to the file from where they lie.
  size_t direct; // bytes of data written from where they lie
  if (room <= used_) {
    std::memcpy(block_.get() + used_, data, room);
    file_.Write(block_.get(), kBlockSize);
    data += room;
    size -= room;
    direct = size / kBlockSize * kBlockSize;
  } else {
    if (used_ > 0) file_.Write(block_.get(), used_);
    direct = room + (size - room) / kBlockSize * kBlockSize;
  }
  if (direct > 0) file_.Write(data, direct);
  used_ = size - direct;
  if (used_ > 0) std::memcpy(block_.get(), data + direct, used_);
}

bool OutputFile::Publish(std::u16string_view name) {
  file_.Write(block_.get(), used_);
  used_ = 0;
  return file_.Publish(name);
}

} // namespace vorlo
