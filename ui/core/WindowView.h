// What the window's rules ask of a face: each toolkit's window implements it.
// Every call comes on the window's thread.
#pragma once

#include "core/ErrorReport.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vorlo {

// The progress display: hidden, busy (the input's size is unknown), or a
// fraction of the input read, in thousandths.
struct ProgressShown {
  bool visible = false;
  bool busy = false;
  int permille = 0;
  bool operator==(const ProgressShown&) const = default;
};

class WindowView {
public:
  // The open-file dialog, modal: the absolute path of the file chosen, or
  // nothing when the user cancelled it.
  virtual std::optional<std::u16string> AskForFile() = 0;
  // File names without folder, UTF-8.
  virtual void ShowInputName(std::string_view name) = 0;
  virtual void ShowOutputName(std::string_view name) = 0;
  virtual void ClearLog() = 0;
  // Whole UTF-8 lines, each ending with '\n'.
  virtual void AppendLog(std::string_view lines) = 0;
  // The open button's caption, UTF-8.
  virtual void SetButtonCaption(std::string_view caption) = 0;
  virtual void ShowProgress(const ProgressShown& progress) = 0;
  // Modal: returns once the user has closed it.
  virtual void ShowErrorReport(const ErrorReport& report) = 0;
  // A single shot: WindowCore::TimerFired follows after delay, unless the
  // timer is stopped or started again before.
  virtual void StartTimer(std::chrono::milliseconds delay) = 0;
  virtual void StopTimer() = 0;
  virtual void Close() = 0;

protected:
  ~WindowView() = default;
};

} // namespace vorlo
