#include "run/lines/LineBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vorlo {

LineBuffer::~LineBuffer() {
  std::free(data_);
}

// realloc, unlike a new buffer and a copy, lets the system move a large
// block's pages instead of copying them, so growing never holds the line
// twice; the doubled capacity's untouched pages cost nothing.
void LineBuffer::Append(const char* from, size_t size) {
  if (capacity_ - size_ < size) {
    size_t capacity = capacity_ < 256 ? 256 : capacity_;
    while (capacity - size_ < size) {
      if (capacity > static_cast<size_t>(-1) / 2) throw std::bad_alloc();
      capacity *= 2;
    }
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }
  if (size > 0) std::memcpy(data_ + size_, from, size);
  size_ += size;
}

} // namespace vorlo
