// Splits a byte stream into the lines of a line file: LF or CR LF ends a line,
// any other CR is dropped, 0x1A ends the text, the last line needs no end.
#pragma once

#include "platform/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorlo {

class LineReader {
public:
  // Large enough that reading costs little beside the work on the lines.
  static constexpr size_t kBlockSize = 128 * 1024;

  // Reads the source in blocks of blockSize bytes; memory grows only with the
  // longest line.
  LineReader(ByteSource& source, size_t blockSize);

  // True when no byte is left or the next one is 0x1A, which stays unread.
  bool AtEnd();

  // The next line without its line end; only when !AtEnd(). The text stays
  // valid until the next call of AtEnd or ReadLine.
  std::string_view ReadLine();

  // How many bytes have been taken from the source so far.
  uint64_t BytesRead() const { return bytesRead_; }

private:
  bool Fill();
  void FindStop();
  std::string_view Finish(const char* from, size_t size);
  void AppendWithoutCr(const char* from, size_t size);

  ByteSource& source_;
  const size_t blockSize_;
  std::unique_ptr<char[]> block_;
  size_t begin_ = 0; // first unread byte of the block
  size_t stop_ = 0;  // the next 0x1A at or after begin_, or end_
  size_t end_ = 0;
  bool drained_ = false;
  uint64_t bytesRead_ = 0;
  std::string line_; // a line that spans blocks or lost a CR
};

} // namespace vorlo
