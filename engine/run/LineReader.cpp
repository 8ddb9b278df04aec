#include "run/LineReader.h"

#include <cstring>

namespace vorlo {

namespace {

constexpr char kEndOfText = '\x1A';

const char* Find(const char* from, char byte, size_t size) {
  return static_cast<const char*>(std::memchr(from, byte, size));
}

} // namespace

LineReader::LineReader(ByteSource& source, size_t blockSize)
    : source_(source), blockSize_(blockSize), block_(new char[blockSize]) {}

bool LineReader::Fill() {
  begin_ = 0;
  end_ = drained_ ? 0 : source_.Read(block_.get(), blockSize_);
  drained_ = end_ == 0;
  bytesRead_ += end_;
  FindStop();
  return !drained_;
}

void LineReader::FindStop() {
  const char* at = Find(block_.get() + begin_, kEndOfText, end_ - begin_);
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
    const char* const lf = Find(from, '\n', before);
    if (lf != nullptr || stop_ != end_) {
      // The line ends at its LF, or at a 0x1A, which is consumed with it.
      const size_t size = lf != nullptr ? static_cast<size_t>(lf - from) : before;
      begin_ += size + 1;
      if (lf == nullptr) FindStop();
      if (!spanning) return Finish(from, size);
      AppendWithoutCr(from, size);
      return line_;
    }
    if (!spanning) line_.clear();
    spanning = true;
    AppendWithoutCr(from, before);
    begin_ = end_;
    if (!Fill()) return line_;
  }
}

// Within one block a line is handed out where it lies, unless a CR other than
// the one before its LF has to go.
std::string_view LineReader::Finish(const char* from, size_t size) {
  const size_t text = size > 0 && from[size - 1] == '\r' ? size - 1 : size;
  if (Find(from, '\r', text) == nullptr) return std::string_view(from, text);
  line_.clear();
  AppendWithoutCr(from, text);
  return line_;
}

void LineReader::AppendWithoutCr(const char* from, size_t size) {
  const char* const end = from + size;
  while (from != end) {
    const char* const cr = Find(from, '\r', static_cast<size_t>(end - from));
    const char* const until = cr != nullptr ? cr : end;
    line_.append(from, until);
    from = cr != nullptr ? cr + 1 : end;
  }
}

} // namespace vorlo
