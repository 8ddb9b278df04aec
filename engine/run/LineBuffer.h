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
  // The bytes without their CRs, which the reading rules drop.
  void AppendWithoutCr(const char* from, size_t size);
  // Never a null pointer, not even before the first byte: callers hand the
  // bytes to memchr and memcpy.
  std::string_view View() const { return {data_ != nullptr ? data_ : "", size_}; }

private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The text of a whole line's bytes, its line end left out: the bytes where
// they lie when no CR but a last one is among them, else their copy without
// CRs in spare.
std::string_view LineText(const char* from, size_t size, LineBuffer& spare);

} // namespace vorlo
