#include "StandardStreams.h"

#include "base/Utf8.h"
#include "platform/SystemCodePage.h"
#include "windows/StopSignalWatch.h"

#include <algorithm>
#include <atomic>
#include <windows.h>

namespace vorlo {

namespace {

constexpr DWORD kLargestWrite = DWORD{1} << 24;

// Given up after Ctrl-C, for output and error.
std::atomic<bool> gGaveUp[2];

// A write cut short by Ctrl-C goes on as one after it; one after it that is
// cut was given its while, and the stream gets nothing more.
int WriteAll(HANDLE handle, const void* data, size_t size, bool console,
             std::atomic<bool>& gaveUp) {
  const auto* at = static_cast<const char*>(data);
  const size_t unit = console ? sizeof(wchar_t) : 1;
  while (size > 0) {
    if (gaveUp.load()) return kGaveUp;
    DWORD n = 0;
    const auto wanted = static_cast<DWORD>(std::min<size_t>(size / unit, kLargestWrite));
    BOOL written = FALSE;
    DWORD error = 0;
    bool afterStop = false;
    {
      const WatchedWrite watched;
      written = console ? ::WriteConsoleW(handle, at, wanted, &n, nullptr)
                        : ::WriteFile(handle, at, wanted, &n, nullptr);
      if (!written) error = ::GetLastError();
      afterStop = watched.AfterStop();
    }
    if (!written) {
      if (error != ERROR_OPERATION_ABORTED || !StopSignalCame()) return static_cast<int>(error);
      if (afterStop) gaveUp.store(true);
    }
    at += n * unit;
    size -= n * unit;
  }
  return 0;
}

} // namespace

// A console shows every character; a file or pipe gets the system code page,
// as other programs there read it.
int WriteText(StandardStream stream, std::string_view text) {
  const bool output = stream == StandardStream::Output;
  const HANDLE handle = ::GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  std::atomic<bool>& gaveUp = gGaveUp[output ? 0 : 1];
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  DWORD mode;
  if (::GetConsoleMode(handle, &mode)) {
    const std::u16string wide = FromUtf8(text);
    return WriteAll(handle, wide.data(), wide.size() * sizeof(char16_t), true, gaveUp);
  }
  const std::string bytes = SystemCodePage().Encode(FromUtf8(text));
  return WriteAll(handle, bytes.data(), bytes.size(), false, gaveUp);
}

std::string ErrorWords(int error) {
  wchar_t* words = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::u16string text(reinterpret_cast<const char16_t*>(words), length);
  ::LocalFree(words);
  // The system's messages end with a full stop and a line break.
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u'.')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(error);
  return ToUtf8(text);
}

} // namespace vorlo
