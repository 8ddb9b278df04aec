// Bytes in memory handed out as a file's would be, for tests of the parts of
// a run that read a ByteSource.
#pragma once

#include "platform/ByteSource.h"

#include <algorithm>
#include <string_view>

namespace vorlo::test {

class TextSource final : public ByteSource {
public:
  explicit TextSource(std::string_view text) : text_(text) {}
  size_t Read(char* into, size_t size) override {
    const size_t part = std::min(size, text_.size());
    text_.copy(into, part);
    text_.remove_prefix(part);
    return part;
  }

private:
  std::string_view text_;
};

} // namespace vorlo::test
