// Where a line reader takes its bytes from: a file, or memory in tests.
#pragma once

#include <cstddef>

namespace vorlo {

class ByteSource {
public:
  // Reads up to size bytes into the buffer; returns how many, 0 only at the
  // end. Throws FileError when reading fails.
  virtual size_t Read(char* into, size_t size) = 0;

protected:
  ~ByteSource() = default;
};

} // namespace vorlo
