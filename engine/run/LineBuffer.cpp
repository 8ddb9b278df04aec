#include "run/LineBuffer.h"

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

void LineBuffer::AppendWithoutCr(const char* from, size_t size) {
  const char* const end = from + size;
  while (from != end) {
    const auto* const cr =
        static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(end - from)));
    const char* const until = cr != nullptr ? cr : end;
    Append(from, static_cast<size_t>(until - from));
    from = cr != nullptr ? cr + 1 : end;
  }
}

std::string_view LineText(const char* from, size_t size, LineBuffer& spare) {
  const size_t text = size > 0 && from[size - 1] == '\r' ? size - 1 : size;
  if (std::memchr(from, '\r', text) == nullptr) return std::string_view(from, text);
  spare.Clear();
  spare.AppendWithoutCr(from, text);
  return spare.View();
}

} // namespace vorlo
