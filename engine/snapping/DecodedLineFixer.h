// Snapping the coordinate attributes of translation lines the literal way:
// each attribute rewritten by FixValue on the decoded text, the line encoded
// again. For code pages whose lines cannot be worked on as bytes (double-byte
// code pages, UTF-8), where it gives what the system's conversions give.
#pragma once

#include "base/CodePage.h"
#include "base/LogSink.h"
#include "numbers/NumberFormat.h"
#include "snapping/LineFixer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlo {

class DecodedLineFixer {
public:
  // The attributes' names are in codePage, as LineFixer takes them.
  DecodedLineFixer(std::span<const Attribute> attributes, const NumberFormat& format,
                   const CodePage& codePage, LogSink& log);

  // The line's bytes for the decoded text, snapped attribute after attribute;
  // logs and throws as LineFixer::Fix does.
  std::string Fix(std::u16string_view text);

  uint64_t ChangedValues() const { return changedValues_; }

private:
  struct Target {
    std::u16string name;
    int32_t divisor;
  };

  std::vector<Target> targets_;
  NumberFormat format_;
  const CodePage& codePage_;
  LogSink& log_;
  uint64_t changedValues_ = 0;
};

} // namespace vorlo
