// Text that a worker thread builds for another thread to read: appended in
// small pieces to a buffer of the worker's own, and moved on to the shared
// string in large copies. A small store into a cache line that another core
// read last waits for that core to give the line up, and a line of text
// takes a few such stores; a large copy writes whole lines back to back and
// hardly waits. The worker's buffer stays in its own cache.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlo {

class StagedText {
public:
  StagedText() { stage_.reserve(kStageSize + kStageSize / 2); }

  // Empties target and appends to it from now on.
  void Begin(std::string& target) {
    target_ = &target;
    target.clear();
    stage_.clear();
  }
  void Append(std::string_view text) {
    stage_.append(text);
    if (stage_.size() >= kStageSize) Flush();
  }
  // The target's size once flushed.
  size_t Size() const { return target_->size() + stage_.size(); }
  // Moves what is staged on to the target.
  void Flush() {
    target_->append(stage_);
    stage_.clear();
  }

private:
  // Large enough for copies of whole lines, small enough to stay in the
  // worker's first-level cache.
  static constexpr size_t kStageSize = 16 * 1024;

  std::string* target_ = nullptr;
  std::string stage_;
};

} // namespace vorlo
