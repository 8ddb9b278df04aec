// The program's only window under Win32: its controls, their places, fonts and
// colours, the dialog, drops and the log. What they do is the window core's;
// this face shows what the core asks and passes on what the user does.
#pragma once

#include "GdiObject.h"
#include "LogFinder.h"
#include "LogView.h"
#include "WindowObject.h"
#include "core/FixFunction.h"
#include "core/MailDispatcher.h"
#include "core/WindowCore.h"
#include "core/WindowLayout.h"
#include "core/WindowView.h"

#include <memory>
#include <optional>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace vorlo {

class MainWindow final : private WindowView, private MailDispatcher {
public:
  // fix is the run each file gets. The window is made hidden; COM must be
  // started on the calling thread for its dialog.
  explicit MainWindow(FixFunction fix = EngineFixRun());
  // A run going is cancelled and waited for first, while its controls are
  // there to show its end.
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Gone once the user closed the window.
  HWND Handle() const { return window_; }

  // Fixes the files one after another into a cleared log, as a drop of them
  // would; relative names are the working folder's. Nothing while a run goes.
  void OpenFiles(const std::vector<std::wstring>& paths);

  // Hands on a message of this thread's queue as the program's loop does: the
  // dialog manager gives Tab, Return and Esc their meaning among the controls,
  // and the find's keys and dialog come first.
  void Dispatch(MSG& message);

private:
  template <class T, HWND T::*handle>
  friend LRESULT CALLBACK GuardedProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Receive(UINT message, WPARAM w, LPARAM l);
  void MakeFonts(int dpi);
  void CreateControls();
  HWND AddControl(const wchar_t* type, const wchar_t* text, DWORD style, int id);
  void PlaceControls();
  void DpiChanged(int dpi, const RECT& suggested);
  void Command(int id, int notification);
  void FilesDropped(HDROP drop);
  void ReportEscaped(const std::u16string& message);
  void TakeOrHoldMail();
  void StartTurnTimer(UINT delay);

  std::optional<std::u16string> AskForFile() override;
  void ShowInputName(std::string_view name) override;
  void ShowOutputName(std::string_view name) override;
  void ClearLog() override;
  void AppendLog(std::string_view lines) override;
  void SetButtonCaption(std::string_view caption) override;
  void ShowProgress(const ProgressShown& progress) override;
  void ShowErrorReport(const ErrorReport& report) override;
  void StartTimer(std::chrono::milliseconds delay) override;
  void StopTimer() override;
  void Close() override;
  void PostMailArrived() override;

  HWND window_ = nullptr;
  // The window as made, for the run's thread: never written while a run goes,
  // and a run ends before the window goes.
  HWND mailTarget_ = nullptr;
  // At the window's DPI.
  WindowLayout layout_;
  // Before the controls, which draw with them.
  UniqueFont formFont_;
  UniqueFont logFont_;
  UniqueBrush background_;
  HWND openButton_ = nullptr;
  HWND inputNameField_ = nullptr;
  HWND outputNameField_ = nullptr;
  HWND progressBar_ = nullptr;
  // Where the focus was when the window was last left, to give it back.
  HWND lastFocus_ = nullptr;
  // When the turn timer is due, while it goes (GetTickCount64).
  std::optional<ULONGLONG> turnDue_;
  std::unique_ptr<LogView> logView_;
  // After the log, which it finds in.
  std::unique_ptr<LogFinder> finder_;
  std::u16string title_;
  // After title_, which it is made with.
  WindowCore core_;
};

} // namespace vorlo
