// Splits a byte stream into the lines of a line file, as LineRules says, and
// notes what the bytes show that the lines do not.
#pragma once

#include "platform/ByteSource.h"
#include "run/lines/LineBuffer.h"
#include "run/lines/LineRules.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vorlo {

class LineReader {
public:
  // Large enough that reading costs little beside the work on the lines.
  static constexpr size_t kBlockSize = 128 * 1024;

  // Reads the source in blocks of blockSize bytes; memory grows only with the
  // longest line. A source may begin right after an LF of the text, not at
  // its start: check holds what the text before it showed.
  explicit LineReader(ByteSource& source, size_t blockSize, const TextCheck& check = {});

  // True when no byte is left or the next one is 0x1A at a line's start,
  // which stays unread.
  bool AtEnd();

  // The next line without its line end; only when !AtEnd(). A 0x1A inside a
  // line ends it. The text stays valid until the next call of AtEnd or
  // ReadLine.
  std::string_view ReadLine();

  // How many bytes have been taken from the source so far.
  uint64_t BytesRead() const { return bytesRead_; }

  // Once AtEnd: reads whatever follows to the end of the source, and tells
  // what the whole text showed.
  TextCheck Finish();

private:
  bool Fill();
  void FindStop();
  bool Checking() const { return !endMarkPassed_; }
  std::string_view Handed(std::string_view line, bool endedByMark);

  ByteSource& source_;
  const size_t blockSize_;
  std::unique_ptr<char[]> block_;
  size_t begin_ = 0; // first unread byte of the block
  size_t stop_ = 0;  // the next 0x1A at or after begin_, or end_
  size_t end_ = 0;
  bool drained_ = false;
  uint64_t bytesRead_ = 0;
  char beforeBlock_; // the byte before the block, or an LF at the text's start
  TextCheck check_;
  bool endMarkPassed_ = false; // a 0x1A ended a line: the text has ended
  bool textAfterEndMark_ = false;
  LineBuffer line_; // a line that spans blocks or lost a CR
};

} // namespace vorlo
