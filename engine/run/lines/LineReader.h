// Splits a byte stream into the lines of a line file: LF or CR LF ends a line,
// any other CR is dropped, 0x1A ends the text, the last line needs no end.
#pragma once

#include "platform/ByteSource.h"
#include "run/lines/LineBuffer.h"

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
  // longest line. A source that begins right after an LF of the text, not at
  // its start, is afterLineEnd: its first line is not the text's first.
  LineReader(ByteSource& source, size_t blockSize, bool afterLineEnd = false);

  // True when no byte is left or the next one is 0x1A, which stays unread.
  bool AtEnd();

  // The next line without its line end; only when !AtEnd(). The text stays
  // valid until the next call of AtEnd or ReadLine.
  std::string_view ReadLine();

  // How many bytes have been taken from the source so far.
  uint64_t BytesRead() const { return bytesRead_; }

  // What the reading rules would lose or change without a trace, asked once
  // AtEnd: whether anything but 0x1A, CR and LF follows the first 0x1A
  // (reading what is left to find out), and whether the text before it holds
  // no LF but a CR followed by a byte other than CR.
  bool TextAfterEndMark();
  bool LinesJoinedByCr() const { return !firstLineEndedByLf_ && crJoins_; }

private:
  bool Fill();
  void FindStop();
  void NoteCrs(const char* from, size_t size);
  std::string_view Handed(std::string_view line, bool endedByLf, bool endedByMark);

  ByteSource& source_;
  const size_t blockSize_;
  std::unique_ptr<char[]> block_;
  size_t begin_ = 0; // first unread byte of the block
  size_t stop_ = 0;  // the next 0x1A at or after begin_, or end_
  size_t end_ = 0;
  bool drained_ = false;
  uint64_t bytesRead_ = 0;
  // Only the first line can hold the whole text, and only then can lone CRs
  // join lines; later lines are not looked at for it.
  bool inFirstLine_ = true;
  bool firstLineEndedByLf_ = false;
  bool crPending_ = false; // the first line's last byte so far is a CR
  bool crJoins_ = false;
  bool endMarkPassed_ = false; // a 0x1A ended a line
  bool textAfterEndMark_ = false;
  LineBuffer line_; // a line that spans blocks or lost a CR
};

} // namespace vorlo
