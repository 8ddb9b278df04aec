// VorloFix: fixes the mispositioned stones in Vorlo ZTQ files.
#include "MainWindow.h"

#include <algorithm>
#include <exception>
#include <objbase.h>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

int RunWindow(int show) {
  vorlo::MainWindow window;
  ShowWindow(window.Handle(), show);
  UpdateWindow(window.Handle());

  // Files named on the command line run as a drop of them would, once the
  // window shows.
  int count = 0;
  if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
    const std::vector<std::wstring> files(arguments + std::min(count, 1), arguments + count);
    LocalFree(arguments);
    if (!files.empty()) window.OpenFiles(files);
  }

  // Ends once the window is gone.
  MSG message;
  while (window.Handle() && GetMessageW(&message, nullptr, 0, 0) > 0) window.Dispatch(message);
  return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // Only a window that cannot be made ends here; runs report their own errors.
  int status = 1;
  try {
    status = RunWindow(show);
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), "VorloFix", MB_OK | MB_ICONSTOP);
  }
  CoUninitialize();
  return status;
}
