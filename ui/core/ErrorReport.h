// What the window shows when a run failed: a report with a caption and a text.
#pragma once

#include <string>

namespace vorlo {

struct ErrorReport {
  std::u16string title;
  std::u16string text;
  bool operator==(const ErrorReport&) const = default;
};

} // namespace vorlo
