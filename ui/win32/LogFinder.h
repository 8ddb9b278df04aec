// The log's find in the Win32 window: the system's modeless Find dialog,
// opened by Ctrl+F and the log's menu and filled with the log's selection;
// F3 and Shift+F3 find the next and the previous match with the last text,
// also once the dialog is closed. A find with no match says so over the
// dialog while it is open, else over the window.
#pragma once

#include "LogView.h"
#include "UniqueAccelerators.h"
#include "UniqueWindow.h"
#include "core/log/LogFind.h"

#include <array>
#include <commdlg.h>
#include <optional>
#include <string>
#include <windows.h>

namespace vorlo {

class LogFinder {
public:
  // window owns the dialog and takes the finder's commands; log lies in it.
  // Both outlive the finder.
  LogFinder(HWND window, LogView& log, std::u16string title);
  LogFinder(const LogFinder&) = delete;
  LogFinder& operator=(const LogFinder&) = delete;

  // The registered message by which the dialog tells its owner what the user
  // did.
  static UINT DialogMessage();

  // For the window's loop, before the window's own dialog manager: the
  // finder's keys, pressed in the window or the dialog, become commands to
  // the window, and the dialog's messages go to its dialog manager. True
  // when message was taken.
  bool PreTranslate(MSG& message);
  // A command of the window; false when it is none of the finder's.
  bool Command(int id);

  void Open();
  // fields came with DialogMessage.
  void DialogSent(const FINDREPLACEW& fields);
  // The log's find met no match.
  void NotFound();

private:
  void FindAgain(bool down);
  void Find(const LogFind& find);
  bool Within(HWND window) const;

  HWND window_;
  LogView& log_;
  std::u16string title_;
  UniqueAccelerators keys_;
  // What the dialog shows and changes, for as long as it is open.
  std::array<wchar_t, 1024> text_{};
  FINDREPLACEW fields_{};
  // The direction and case a dialog opens with: the last ones it found with,
  // as its Cancel clears them in fields_.
  DWORD options_ = FR_DOWN;
  // After the fields it points to, so that it goes first.
  UniqueWindow dialog_;
  std::optional<LogFind> last_;
};

} // namespace vorlo
