// The text a find looks for, as the log's UTF-8 bytes hold it, and where it
// lies in a run of them. Without matching case, the ASCII letters and the
// letters of U+00C0 to U+00FE match their other case.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vorlo {

class LogPattern {
public:
  LogPattern(std::u16string_view text, bool matchCase);

  // In UTF-8 bytes.
  size_t Size() const { return exact_.size(); }
  // False when no log can hold it: empty, or not the UTF-16 of any text the
  // log decodes (half of an escaped byte pair, say).
  bool Findable() const { return findable_; }

  // The first or last place in [from, to) of bytes where a match starts, as
  // far as the match lies in bytes and on its characters' boundaries; npos
  // when there is none. bytes begins on a character's boundary, and ends on
  // one that at least three bytes after a match's end make plain.
  size_t First(std::string_view bytes, size_t from, size_t to) const;
  size_t Last(std::string_view bytes, size_t from, size_t to) const;

private:
  // A pattern this short skips too little to be worth a skip table.
  static constexpr size_t kLongestFoundByFirstByte = 2;

  size_t FirstByFirstByte(std::string_view bytes, size_t from, size_t to) const;
  bool MatchesAt(std::string_view bytes, size_t at) const;

  bool matchCase_;
  bool findable_;
  // The bytes folded as MatchesAt folds the log's, and as the scan does.
  std::string exact_;
  std::string scanned_;
  // How far the scan may move on after each byte under the pattern's last;
  // 0 where the pattern may end there, and then skipAfterLast_.
  std::array<size_t, 256> skip_{};
  size_t skipAfterLast_ = 1;
};

} // namespace vorlo
