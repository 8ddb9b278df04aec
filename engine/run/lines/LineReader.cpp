#include "run/lines/LineReader.h"

namespace vorlo {

LineReader::LineReader(ByteSource& source, size_t blockSize, const TextCheck& check)
    : source_(source), blockSize_(blockSize), block_(new char[blockSize]), beforeBlock_(kLineFeed),
      check_(check) {}

bool LineReader::Fill() {
  if (end_ > 0) beforeBlock_ = block_[end_ - 1];
  begin_ = 0;
  end_ = drained_ ? 0 : source_.Read(block_.get(), blockSize_);
  drained_ = end_ == 0;
  bytesRead_ += end_;
  if (!drained_ && Checking()) check_.Next(block_[0]);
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
    if (lf == nullptr && stop_ == end_) {
      if (!spanning) line_.Clear();
      spanning = true;
      if (Checking()) check_.LinePiece({from, before});
      AppendLineText({from, before}, line_);
      begin_ = end_;
      if (Fill()) continue;
      if (Checking()) check_.LineEnd();
      return Handed(line_.View(), false);
    }
    // The line ends at its LF, or at a 0x1A, which is consumed with it.
    const size_t size = lf != nullptr ? static_cast<size_t>(lf - from) : before;
    begin_ += size + 1;
    if (lf == nullptr) FindStop();
    std::string_view text;
    if (!spanning) {
      text = Checking() ? LineText({from, size}, line_, check_) : LineText({from, size}, line_);
    } else {
      if (Checking()) {
        check_.LinePiece({from, size});
        check_.LineEnd();
      }
      AppendLineText({from, size}, line_);
      text = line_.View();
    }
    if (lf != nullptr && Checking()) {
      check_.LineFeed((lf != block_.get() ? lf[-1] : beforeBlock_) == '\0');
      if (begin_ < end_) check_.Next(block_[begin_]);
    }
    return Handed(text, lf == nullptr);
  }
}

// Every line passes here once.
std::string_view LineReader::Handed(std::string_view line, bool endedByMark) {
  // Past a 0x1A only line ends may follow; a line with text is text lost.
  if (endMarkPassed_ && !line.empty()) textAfterEndMark_ = true;
  if (endedByMark && !endMarkPassed_) {
    check_.End();
    endMarkPassed_ = true;
  }
  return line;
}

TextCheck LineReader::Finish() {
  if (Checking()) check_.End();
  endMarkPassed_ = true;
  if (textAfterEndMark_) check_.TextPastEnd();
  // Reading stopped at a 0x1A at a line's start, or at the end: whatever is
  // left may hold only more of them and line ends. All of it is read, so that
  // the run has seen the whole file.
  do {
    for (size_t i = begin_; i < end_; ++i) {
      if (LostPastEndOfText(block_[i])) {
        check_.TextPastEnd();
        break;
      }
    }
    begin_ = end_;
  } while (Fill());
  return check_;
}

} // namespace vorlo
