// The bytes of one long line, grown in place: a line costs about its own
// length in memory, not twice that while it grows.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlo {

class LineBuffer {
public:
  LineBuffer() = default;
  ~LineBuffer();
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  void Clear() { size_ = 0; }
  // Throws std::bad_alloc when memory runs out.
  void Append(const char* from, size_t size);
  // Never a null pointer, not even before the first byte: callers hand the
  // bytes to memchr and memcpy.
  std::string_view View() const { return {data_ != nullptr ? data_ : "", size_}; }

private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

} // namespace vorlo
