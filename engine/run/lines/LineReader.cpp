#include "run/lines/LineReader.h"

#include "run/lines/LineRules.h"

namespace vorlo {

LineReader::LineReader(ByteSource& source, size_t blockSize, bool afterLineEnd)
    : source_(source), blockSize_(blockSize), block_(new char[blockSize]),
      inFirstLine_(!afterLineEnd), firstLineEndedByLf_(afterLineEnd) {}

bool LineReader::Fill() {
  begin_ = 0;
  end_ = drained_ ? 0 : source_.Read(block_.get(), blockSize_);
  drained_ = end_ == 0;
  bytesRead_ += end_;
  FindStop();
  return !drained_;
}

void LineReader::FindStop() {
  const char* at = FindEndOfText(block_.get() + begin_, block_.get() + end_);
  stop_ = at != nullptr ? static_cast<size_t>(at - block_.get()) : end_;
}

bool LineReader::AtEnd() {
  if (begin_ == end_ && !Fill()) return true;
  return block_[begin_] == kEndOfText;
}

std::string_view LineReader::ReadLine() {
  bool spanning = false; // line_ holds the line's start
  for (;;) {
    const char* const from = block_.get() + begin_;
    const size_t before = stop_ - begin_;
    const char* const lf = FindLineFeed(from, from + before);
    if (lf != nullptr || stop_ != end_) {
      // The line ends at its LF, or at a 0x1A, which is consumed with it.
      const size_t size = lf != nullptr ? static_cast<size_t>(lf - from) : before;
      if (inFirstLine_) NoteCrs(from, size);
      begin_ += size + 1;
      if (lf == nullptr) FindStop();
      if (!spanning) return Handed(LineText({from, size}, line_), lf != nullptr, lf == nullptr);
      AppendLineText({from, size}, line_);
      return Handed(line_.View(), lf != nullptr, lf == nullptr);
    }
    if (!spanning) line_.Clear();
    spanning = true;
    if (inFirstLine_) NoteCrs(from, before);
    AppendLineText({from, before}, line_);
    begin_ = end_;
    if (!Fill()) return Handed(line_.View(), false, false);
  }
}

// Every line passes here once: what it shows of the text's shape is noted.
std::string_view LineReader::Handed(std::string_view line, bool endedByLf, bool endedByMark) {
  if (inFirstLine_) {
    inFirstLine_ = false;
    firstLineEndedByLf_ = endedByLf;
    crPending_ = false;
  }
  // Past a 0x1A only line ends may follow; a line with text is text lost.
  if (endMarkPassed_ && !line.empty()) textAfterEndMark_ = true;
  if (endedByMark) endMarkPassed_ = true;
  return line;
}

// A CR at the end of the bytes is decided by the first byte of the next
// ones, unless the line ends there.
void LineReader::NoteCrs(const char* from, size_t size) {
  if (size == 0) return;
  if (crPending_ && CrJoinsLines(from[0])) crJoins_ = true;
  const char* const end = from + size;
  for (const char* cr = from; (cr = static_cast<const char*>(std::memchr(
                                   cr, kCarriageReturn, static_cast<size_t>(end - cr)))) != nullptr;
       ++cr) {
    if (cr + 1 == end) {
      crPending_ = true;
      return;
    }
    if (CrJoinsLines(cr[1])) crJoins_ = true;
  }
  crPending_ = false;
}

bool LineReader::TextAfterEndMark() {
  if (textAfterEndMark_) return true;
  // Reading stopped at a 0x1A at a line's start, or at the end: whatever is
  // left may hold only more of them and line ends.
  do {
    for (size_t i = begin_; i < end_; ++i) {
      if (LostPastEndOfText(block_[i])) return true;
    }
    begin_ = end_;
  } while (Fill());
  return false;
}

} // namespace vorlo
