// The log's text: whole UTF-8 lines in large blocks with a 32-bit end offset
// per line, so that millions of lines cost little more than their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlo {

class LogStore {
public:
  // utf8 is whole lines, each ending with '\n'; a last one without it is
  // taken as if it had it.
  void Append(std::string_view utf8);
  void Clear();

  std::ptrdiff_t LineCount() const { return lineCount_; }
  // index is below LineCount(); the line without its '\n', valid until the
  // log changes.
  std::string_view Line(std::ptrdiff_t index) const;
  // The lines from up to before to, each followed by '\n'.
  std::string Text(std::ptrdiff_t from, std::ptrdiff_t to) const;

  // The text as a search reads it: blocks of whole lines, each line followed
  // by '\n', which together are the log. A block valid until the log changes;
  // appending lines may lengthen the last one.
  std::ptrdiff_t BlockCount() const { return std::ptrdiff_t(blocks_.size()); }
  std::string_view BlockText(std::ptrdiff_t block) const;
  // A byte of a block.
  struct BytePlace {
    std::ptrdiff_t block = 0;
    size_t offset = 0;
  };
  // Where line starts, line at most LineCount(), whose place is the end of the
  // last block; {0, 0} in an empty log.
  BytePlace LineStartPlace(std::ptrdiff_t line) const;
  // The line that the byte at place lies on, the end of a block on the line
  // after the block's last.
  std::ptrdiff_t LineAt(BytePlace place) const;

private:
  // Whole lines, each with its '\n', so that a run of lines is one copy in and
  // one copy out. Offsets are 32-bit: a line is at most 4 GiB.
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t used = 0;
    std::ptrdiff_t firstLine = 0;
    // Where each line ends, just past its '\n', from the block's start.
    std::vector<uint32_t> lineEnds;
  };
  using BlockIterator = std::vector<Block>::const_iterator;

  void StartBlock(size_t capacity);
  BlockIterator BlockOf(std::ptrdiff_t line) const;
  static size_t LineStart(const Block& block, std::ptrdiff_t line);

  std::vector<Block> blocks_;
  std::ptrdiff_t lineCount_ = 0;
};

} // namespace vorlo
