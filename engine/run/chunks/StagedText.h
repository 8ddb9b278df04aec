// Text that a worker thread builds for another thread to read: appended in
// small pieces to a buffer of the worker's own, and moved on to the shared
// string in large copies. A small store into a cache line that another core
// read last waits for that core to give the line up, and a line of text
// takes a few such stores; a large copy writes whole lines back to back and
// hardly waits. The worker's buffer stays in its own cache.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vorlo {

class StagedText {
public:
  StagedText() : stage_(new char[kStageSize]) {}

  // Empties target and appends to it from now on.
  void Begin(std::string& target) {
    target_ = &target;
    target.clear();
    used_ = 0;
  }
  // Inline, so that the copy of a line end is two stores and no call.
  void Append(std::string_view text) {
    if (text.size() > kStageSize - used_) {
      Flush();
      if (text.size() > kStageSize) {
        target_->append(text);
        return;
      }
    }
    std::memcpy(stage_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  // The target's size once flushed.
  size_t Size() const { return target_->size() + used_; }
  // Moves what is staged on to the target.
  void Flush() {
    target_->append(stage_.get(), used_);
    used_ = 0;
  }

private:
  // Large enough for copies of many lines at once, small enough to stay in
  // the worker's first-level cache.
  static constexpr size_t kStageSize = 16 * 1024;

  std::string* target_ = nullptr;
  std::unique_ptr<char[]> stage_;
  size_t used_ = 0;
};

} // namespace vorlo
