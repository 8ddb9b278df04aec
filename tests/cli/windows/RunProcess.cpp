/*
 * Runs a program with redirected standard streams, waits for it to end and returns its exit code
 * and output, and turns text into the bytes and error words of the system code page. RunProcess
 * builds a quoted command line, opens inheritable handles for the streams, starts the program, and
 * reads the temporary files back only after it has ended. Handle owns the kernel handles, so they
 * close on a throw as well. Before returning, RunProcess also waits until the working folder is
 * free to be removed.
 */
#include "RunProcess.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <windows.h>

namespace {

constexpr DWORD kTimeLimitMs = 60'000;

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null. Mapping it to null lets
// callers test the Handle as a bool and keeps the closer from running on it.
Handle Owned(HANDLE handle) {
  return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Call it straight after the failed call, since another system call in between may replace the
// last error.
[[noreturn]] void Fail(const char* call) {
  throw std::runtime_error(std::string(call) + " failed with error " +
                           std::to_string(::GetLastError()));
}

// The conversions count in int.
int Length(size_t size) {
  if (size > INT_MAX) throw std::length_error("text too long");
  return static_cast<int>(size);
}

std::wstring Wide(std::string_view utf8) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text has to be answered here.
  if (utf8.empty()) return {};
  const int size = Length(utf8.size());
  // The first call only measures, the second converts. The flag makes malformed UTF-8 fail instead
  // of being replaced.
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length == 0) throw std::invalid_argument("not UTF-8: " + std::string(utf8));
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

// As CommandLineToArgvW and the C runtime split a command line: backslashes
// are literal unless a quote follows them.
void AppendQuoted(std::wstring& line, std::wstring_view arg) {
  // An empty argument needs its quotes, or it would vanish from the line. Backslashes alone need
  // none: a\b goes in as it is.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == arg.npos) {
    line.append(arg);
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, each backslash is doubled and one more escapes the quote: a\"b becomes
    // a\\\"b, three backslashes for one. Before other characters the count stays as it was.
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    line += c;
    backslashes = 0;
  }
  // The closing quote follows these, so they are doubled as well: for "my dir\" the line gets two
  // backslashes, and the quote still ends the argument.
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

std::wstring CommandLine(const std::wstring& program, const std::vector<std::string>& args) {
  // The program's name ends at the next quote, with no escapes; paths hold no quotes.
  std::wstring line = L'"' + program + L'"';
  for (const std::string& arg : args) {
    line += L' ';
    AppendQuoted(line, Wide(arg));
  }
  return line;
}

SECURITY_ATTRIBUTES Inheritable() {
  return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// Gone when its last handle, this process's or the program's, closes.
Handle TemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH];
  if (::GetTempPathW(MAX_PATH + 1, folder) == 0 ||
      ::GetTempFileNameW(folder, L"vfx", 0, name) == 0) {
    Fail("GetTempFileNameW");
  }
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  // GetTempFileNameW, given 0 as its number, has already created the file, hence OPEN_EXISTING.
  Handle file = Owned(::CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) Fail("CreateFileW");
  return file;
}

std::string ReadAll(HANDLE file) {
  // The program's inherited handle shares this file position, which stands after its last write.
  if (!::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) Fail("SetFilePointerEx");
  std::string text;
  char block[4096];
  DWORD n = 0;
  while (::ReadFile(file, block, sizeof block, &n, nullptr) && n > 0) text.append(block, n);
  return text;
}

// A null lossy accepts look-alikes and default characters silently. A non-null one must not be
// used when the code page is UTF-8, where WideCharToMultiByte refuses both the flag and the
// used-default pointer; PipedText returns early for that reason.
std::string SystemCodePage(std::wstring_view text, bool* lossy) {
  if (text.empty()) return {};
  const int size = Length(text.size());
  // A character the code page has only a look-alike of counts as missing.
  const DWORD flags = lossy ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL defaulted = FALSE;
  BOOL* const usedDefault = lossy ? &defaulted : nullptr;
  const int length =
      ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, usedDefault);
  std::string bytes(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), length, nullptr,
                        usedDefault);
  if (lossy) *lossy = defaulted != FALSE;
  return bytes;
}

// As vorlofix-cli words an error: without the full stop and the line break.
std::string ErrorWords(DWORD error) {
  wchar_t* words = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in words, hence the
  // cast of a pointer to a pointer and the LocalFree after copying.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words, length);
  ::LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) {
    text.pop_back();
  }
  return SystemCodePage(text, nullptr);
}

// Wine tells a program has ended before it lets go of the program's current
// folder, which cannot be removed until then.
void WaitUntilReleased(const std::filesystem::path& folder, ULONGLONG deadline) {
  for (;;) {
    // Asking for DELETE access tests whether the folder could be removed, without removing it.
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
    const Handle opened =
        Owned(::CreateFileW(folder.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Other errors, such as a missing folder, end the wait too. A null Handle closes nothing, so
    // the last error is still CreateFileW's.
    if (opened || ::GetLastError() != ERROR_SHARING_VIOLATION) return;
    if (::GetTickCount64() > deadline)
      throw std::runtime_error("the program's folder stays in use");
    ::Sleep(1);
  }
}

} // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const ProcessOptions& options) {
  if (options.capture == Capture::OutputIsFull || options.fileSizeLimit || options.hold ||
      options.silentTerminal) {
    throw std::invalid_argument("RunProcess: an option only POSIX has");
  }
  const std::wstring path = program.wstring();
  // Not const, because CreateProcessW may write into the command line it is given.
  std::wstring line = CommandLine(path, args);

  SECURITY_ATTRIBUTES inheritable = Inheritable();
  const Handle input = Owned(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!input) Fail("CreateFileW");
  Handle out;
  if (options.capture == Capture::OutputIsShut) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // Both ends are inheritable, so the read end must be closed before the program starts; a copy
    // in the program would keep the pipe from being shut.
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) Fail("CreatePipe");
    ::CloseHandle(readEnd);
    out = Owned(writeEnd);
  } else {
    out = TemporaryFile();
  }
  // An empty Handle marks merged streams: standard error then gets out's handle, and nothing is
  // read into result.err.
  const Handle err = options.capture == Capture::Merged ? Handle() : TemporaryFile();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err ? err.get() : out.get();
  if (options.closed.contains(Stream::Input)) startup.hStdInput = nullptr;
  if (options.closed.contains(Stream::Output)) startup.hStdOutput = nullptr;
  if (options.closed.contains(Stream::Error)) startup.hStdError = nullptr;
  // CREATE_NO_WINDOW still gives a console program a console, only without a window.
  // DETACHED_PROCESS gives it none, so no console stands behind a closed stream.
  const DWORD console = options.closed.empty() ? CREATE_NO_WINDOW : DETACHED_PROCESS;
  PROCESS_INFORMATION started{};
  // TRUE lets the program inherit the handles named in startup; without it their values would mean
  // nothing there.
  if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, console, nullptr,
                        workDir.wstring().c_str(), &startup, &started)) {
    Fail("CreateProcessW");
  }
  const ULONGLONG deadline = ::GetTickCount64() + kTimeLimitMs;
  const Handle process(started.hProcess);
  const Handle thread(started.hThread);

  // TerminateProcess only starts the ending, so a second wait follows before the throw.
  if (::WaitForSingleObject(process.get(), kTimeLimitMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), kTimeLimitMs);
    throw std::runtime_error("the program did not end within a minute and was ended");
  }
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(process.get(), &exitCode)) Fail("GetExitCodeProcess");
  // Done before returning, so that the caller can remove workDir. The wait shares the run's
  // minute: a program that took 50 s leaves about 10 s.
  WaitUntilReleased(workDir, deadline);
  ProcessResult result;
  // Codes from 0x80000000 up turn negative: 0xC0000005 becomes -1073741819.
  result.status = static_cast<int>(exitCode);
  // For OutputIsShut, out is the write end of a pipe and has nothing to read back.
  if (options.capture != Capture::OutputIsShut && !options.closed.contains(Stream::Output)) {
    result.out = ReadAll(out.get());
  }
  if (err && !options.closed.contains(Stream::Error)) result.err = ReadAll(err.get());
  return result;
}

// Gives the text in the system code page, or nothing if a character has no exact counterpart
// there. Malformed UTF-8 makes Wide throw, except under a UTF-8 code page, where the bytes pass
// unchecked.
std::optional<std::string> PipedText(std::string_view utf8) {
  if (::GetACP() == CP_UTF8) return std::string(utf8);
  bool lossy = false;
  std::string bytes = SystemCodePage(Wide(utf8), &lossy);
  if (lossy) return std::nullopt;
  return bytes;
}

std::string ShutPipeErrorWords() {
  return ErrorWords(ERROR_NO_DATA);
}

std::string ClosedStreamErrorWords() {
  return ErrorWords(ERROR_INVALID_HANDLE);
}
