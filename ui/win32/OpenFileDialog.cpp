/*
 * Runs the shell's file dialog modally and hands back the picked path as a string. Failures of the
 * calls it depends on go through Check and surface as std::runtime_error, while a starting folder
 * that cannot be set is passed over.
 */
#include "OpenFileDialog.h"

#include <memory>
#include <shlobj.h>
#include <shobjidl.h>
#include <stdexcept>

namespace vorlo {

namespace {

// unique_ptr skips its deleter for null, so Release needs no test.
struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class T> using ComPointer = std::unique_ptr<T, Releaser>;

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw std::runtime_error(what);
}

} // namespace

std::optional<std::wstring> AskForFile(HWND owner) {
  IFileOpenDialog* made = nullptr;
  Check(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made)),
        "The open-file dialog is not available");
  const ComPointer<IFileOpenDialog> dialog(made);

  FILEOPENDIALOGOPTIONS options = 0;
  Check(dialog->GetOptions(&options), "The open-file dialog's options cannot be read");
  // Changes two bits and keeps the other defaults. FOS_FORCEFILESYSTEM limits choices to items
  // with the file system path read below.
  Check(dialog->SetOptions((options & ~FOS_FILEMUSTEXIST) | FOS_FORCEFILESYSTEM),
        "The open-file dialog's options cannot be set");
  Check(dialog->SetFileName(L"*.ztq"), "The open-file dialog's name box cannot be set");

  // The dialog would otherwise start where it was last used.
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
  // Too small a buffer returns the size needed with the terminator, a fit the length without: 300
  // characters give 301, then 300.
  if (length >= folder.size()) {
    folder.resize(length);
    length = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
  }
  folder.resize(length);
  IShellItem* start = nullptr;
  if (length > 0 &&
      SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&start)))) {
    const ComPointer<IShellItem> owned(start);
    dialog->SetFolder(start);
  }

  const HRESULT shown = dialog->Show(owner);
  // Cancelling arrives as a failure code, so it must be sorted out before Check would throw.
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  Check(shown, "The open-file dialog cannot be shown");
  IShellItem* chosen = nullptr;
  Check(dialog->GetResult(&chosen), "The open-file dialog gave no file");
  const ComPointer<IShellItem> result(chosen);
  wchar_t* path = nullptr;
  Check(result->GetDisplayName(SIGDN_FILESYSPATH, &path), "The chosen file has no path");
  std::wstring full(path);
  CoTaskMemFree(path);
  return full;
}

} // namespace vorlo
