// The fix run's host on a terminal: the log goes to standard output, reports
// to standard error, and there is nothing to show or to paint.
#pragma once

#include "run/FixHost.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vorlo {

class ConsoleHost final : public FixHost {
public:
  // Without showLog the log is dropped.
  explicit ConsoleHost(bool showLog);

  // Buffered: a run's log reaches standard output only through Flush.
  void AppendLog(std::string_view line) override;
  void AppendLogLines(std::string_view lines) override;
  void SetInputName(std::string_view) override {}
  void SetOutputName(std::string_view name) override { outputName_ = name; }
  void Progress(uint64_t, uint64_t) override {}

  // The last output name the run told: the name its output was published under.
  const std::string& OutputName() const { return outputName_; }

  // One line to standard output whatever showLog says, buffered with the log.
  void Print(std::string_view line);
  void Flush();
  // One line to standard error; flushes the log first, so that a report
  // follows the lines before it.
  void Report(std::string_view line);

  // The system's error code of the first failed write to standard output, 0
  // when none failed (given up after a stop signal is not failed); what goes
  // there is dropped from then on.
  int OutputError() const { return outputError_; }

private:
  // Whole lines, each followed by LF, buffered as Print does.
  void PrintText(std::string_view text);
  // Room for size more bytes in the buffer, flushed first if need be; false
  // when they are more than it holds, to be written from where they lie.
  bool MakeRoom(size_t size);
  // To standard output unless a write there failed already.
  void WriteOut(std::string_view text);

  const bool showLog_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  int outputError_ = 0;
  std::string outputName_;
};

} // namespace vorlo
