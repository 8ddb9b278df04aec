// Where a run's log goes, line by line.
#pragma once

#include <string_view>

namespace vorlo {

class LogSink {
public:
  // One whole line of UTF-8 text, without its line break; the text is valid
  // only during the call.
  virtual void AppendLog(std::string_view line) = 0;

protected:
  ~LogSink() = default;
};

} // namespace vorlo
