// What a fix run needs from whoever started it: the window, or the command line.
#pragma once

#include "base/LogSink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlo {

// Besides the log: the names to show and how far the run is. Every text is
// UTF-8 and valid only during the call; the run makes its calls from the
// thread it works on, in order.
class FixHost : public LogSink {
public:
  // The file names (no folder) of the input and of the output; the output's
  // is told once for each name the run takes.
  virtual void SetInputName(std::string_view name) = 0;
  virtual void SetOutputName(std::string_view name) = 0;
  // Bytes of the input read so far of all it had when opened (0: unknown);
  // a few dozen times a second at most, and once when all is read.
  virtual void Progress(uint64_t done, uint64_t total) = 0;

  // Log lines, each followed by LF but perhaps the last, as AppendLog takes
  // them one by one; a host that can take them at once saves a call for each.
  virtual void AppendLogLines(std::string_view lines) {
    while (!lines.empty()) {
      const size_t lineFeed = lines.find('\n');
      AppendLog(lines.substr(0, lineFeed));
      lines.remove_prefix(lineFeed != lines.npos ? lineFeed + 1 : lines.size());
    }
  }

protected:
  ~FixHost() = default;
};

} // namespace vorlo
