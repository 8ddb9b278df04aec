// Whole-window timing of the Win32 face, as WindowLogBench times the Qt one:
// from the open dialog's answer to the run's last summary line shown, for a
// file of 50,000 translation lines and for a 50 MB file of them, with the
// growth of peak memory per log line and the longest a message posted to the
// window waited during the run. The files lie in the temp folder: under Wine
// a drive over /dev/shm, as bench/results.md tells, keeps the disk out (the
// dialog refuses names under Z:\dev).
// Win32WindowBench FILE times that file instead, its output written beside it
// and removed after each round.
#include "ControlId.h"
#include "MainWindow.h"
#include "WindowBench.h"
#include "WindowDriver.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <objbase.h>
#include <psapi.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using vorlo::bench::ResponseProbe;
using vorlo::bench::Round;
using vorlo::test::Children;
using vorlo::test::ModalBoxOver;
using vorlo::test::PressButton;
using vorlo::test::Text;
using Clock = std::chrono::steady_clock;

constexpr std::wstring_view kOpenCaption = L"Open ZTQ File...";
constexpr UINT kProbeMessage = WM_APP;

// The texts of a box's children of a window class, in their order.
std::vector<std::wstring> ChildTexts(HWND box, const wchar_t* type) {
  std::vector<std::wstring> texts;
  for (HWND child : Children(box, type)) texts.push_back(Text(child));
  return texts;
}

// The open dialog's name box, once the dialog filled it.
HWND NameBox(HWND box) {
  for (HWND child : Children(box, L"Edit")) {
    if (Text(child) == L"*.ztq") return child;
  }
  return nullptr;
}

// Answers the open dialog over owner from a thread of its own while the
// window's thread runs it, as a user typing the name would, and notes when;
// no name cancels it. A report box that follows is read and closed, so that
// a file that cannot be fixed ends the bench instead of holding it.
class DialogAnswer {
public:
  DialogAnswer(HWND owner, std::wstring name)
      : thread_([this, owner, name] { Answer(owner, name); }) {}
  ~DialogAnswer() { Stop(); }
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;

  // The report shown, if any.
  std::wstring Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return report_;
  }
  bool Answered() const { return answered_; }
  Clock::time_point AnsweredAt() const { return Clock::time_point(Clock::duration(answeredAt_)); }

private:
  void Answer(HWND owner, const std::wstring& name) {
    while (!stop_) {
      if (HWND box = ModalBoxOver(owner)) {
        if (!answered_) {
          // Answered once its name box shows the name it was given: the box
          // shows a moment before it is filled.
          if (HWND nameBox = NameBox(box)) {
            if (!name.empty()) SendMessageW(nameBox, WM_SETTEXT, 0, LPARAM(name.c_str()));
            answeredAt_ = Clock::now().time_since_epoch().count();
            answered_ = true;
            PressButton(box, name.empty() ? IDCANCEL : IDOK);
          }
        } else if (ChildTexts(box, L"Edit").empty()) {
          for (const std::wstring& text : ChildTexts(box, L"Static")) {
            if (!text.empty()) report_ = text;
          }
          PressButton(box, IDOK);
        }
      }
      // Seldom once the dialog is answered, not to slow the run.
      std::this_thread::sleep_for(std::chrono::milliseconds(answered_ ? 100 : 1));
    }
  }

  std::atomic<bool> stop_ = false;
  std::atomic<bool> answered_ = false;
  std::atomic<Clock::rep> answeredAt_ = 0;
  std::wstring report_; // read once the thread ended
  std::thread thread_;  // last: it uses the others
};

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

// Pumps as the program's loop does until the run ended: the button offers to
// open again.
void PumpUntilRunEnds(vorlo::MainWindow& form, HWND open) {
  MSG message;
  while (Text(open) != kOpenCaption && GetMessageW(&message, nullptr, 0, 0) > 0)
    form.Dispatch(message);
}

// One run through the dialog; false when it did not end with the summary in
// view. translations < 0: any count.
bool RunOnce(vorlo::MainWindow& form, ResponseProbe& probe, const std::filesystem::path& input,
             int translations, Round& round) {
  const HWND window = form.Handle();
  const HWND open = GetDlgItem(window, vorlo::kOpenButton);
  const HWND log = GetDlgItem(window, vorlo::kLogView);
  // A dialog declined clears the log, so that the last round's lines do not
  // count as this one's.
  DialogAnswer decline(window, L"");
  SendMessageW(open, BM_CLICK, 0, 0);
  decline.Stop();
  const PROCESS_MEMORY_COUNTERS before = Memory();

  DialogAnswer answer(window, input.wstring());
  // The dialog runs inside the click, and the run has started once it
  // returns.
  SendMessageW(open, BM_CLICK, 0, 0);
  const Clock::time_point started = Clock::now();
  probe.Restart();
  PumpUntilRunEnds(form, open);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Clock::time_point end = Clock::now();
  round.worstResponseMs = vorlo::bench::Milliseconds(probe.Worst());
  const std::wstring report = answer.Stop();
  round.milliseconds = vorlo::bench::Milliseconds(end - answer.AnsweredAt());
  round.startMilliseconds = vorlo::bench::Milliseconds(started - answer.AnsweredAt());

  // The bar counts lines, and a row for the place after the last.
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  GetScrollInfo(log, SB_VERT, &bar);
  round.lines = bar.nMax;
  // The peak cannot be reset: it tells this round's only when the round
  // raised it.
  const PROCESS_MEMORY_COUNTERS after = Memory();
  if (after.PeakWorkingSetSize > before.PeakWorkingSetSize && round.lines > 0) {
    round.peakBytesPerLine =
        double(after.PeakWorkingSetSize - before.WorkingSetSize) / double(round.lines);
  }

  std::filesystem::remove(input.parent_path() / Text(GetDlgItem(window, vorlo::kOutputNameField)));

  // In view at the end: the summary, then the empty row after it.
  const std::wstring inView = Text(log);
  const std::wstring summary = L"Lines processed: ";
  const size_t start = inView.rfind(L"\r\n", inView.size() >= 2 ? inView.size() - 3 : 0);
  const std::wstring last = inView.substr(start == std::wstring::npos ? 0 : start + 2);
  const bool summed = translations < 0 ? last.starts_with(summary)
                                       : last == summary + std::to_wstring(translations) + L"\r\n";
  const bool atEnd = bar.nPos + int(bar.nPage) - 1 == bar.nMax;
  if (!answer.Answered() || !summed || !atEnd || !last.ends_with(L"\r\n")) {
    std::fprintf(stderr, "the run did not end with the summary in view (last line \"%ls\"%s%ls)\n",
                 last.c_str(), report.empty() ? "" : ", report: ", report.c_str());
    return false;
  }
  return true;
}

bool Measure(vorlo::MainWindow& form, ResponseProbe& probe, const std::filesystem::path& input,
             int translations, const char* title) {
  return vorlo::bench::Measure(
      title, [&](Round& round) { return RunOnce(form, probe, input, translations, round); });
}

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message != kProbeMessage) return DefWindowProcW(window, message, w, l);
  reinterpret_cast<ResponseProbe*>(l)->Delivered();
  return 0;
}

int Bench(const std::vector<std::wstring>& arguments) {
  vorlo::MainWindow form;
  ShowWindow(form.Handle(), SW_SHOW);
  UpdateWindow(form.Handle());

  // A message-only window of the window's thread takes the probe's messages,
  // also while the dialog or a report runs its own loop. It goes after the
  // probe, taking a message still queued with it.
  WNDCLASSW type{};
  type.lpfnWndProc = &ProbeProcedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"VorloFixBenchProbe";
  RegisterClassW(&type);
  const HWND receiver = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, type.hInstance, nullptr);
  struct Destroy {
    HWND window;
    ~Destroy() { DestroyWindow(window); }
  } destroy{receiver};
  ResponseProbe probe(
      [receiver, &probe] { PostMessageW(receiver, kProbeMessage, 0, LPARAM(&probe)); });

  if (!arguments.empty()) {
    const std::filesystem::path file = std::filesystem::absolute(arguments.front());
    if (!std::filesystem::is_regular_file(file)) {
      std::fprintf(stderr, "Win32WindowBench: %ls is not a file\n", file.c_str());
      return 2;
    }
    return Measure(form, probe, file, -1, file.filename().string().c_str()) ? 0 : 1;
  }

  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vorlofix-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directory(dir);
  struct Remove {
    std::filesystem::path dir;
    ~Remove() {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  } remove{dir};
  const std::filesystem::path small = dir / "small.ztq";
  const std::filesystem::path large = dir / "large.ztq";
  const int smallCount = vorlo::bench::WriteStones(small, vorlo::bench::kSmallCount, 0);
  const int largeCount = vorlo::bench::WriteStones(large, 0, vorlo::bench::kLargeBytes);
  if (smallCount < 0 || largeCount < 0) return 1;

  std::printf("files in %ls\n", dir.c_str());
  if (!Measure(form, probe, small, smallCount, "50,000 translation lines")) return 1;
  if (!Measure(form, probe, large, largeCount, "50 MB of translation lines")) return 1;
  return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 2) {
    std::fputs("Usage: Win32WindowBench [FILE]\n", stderr);
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int status = 1;
  try {
    status = Bench(std::vector<std::wstring>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Win32WindowBench: %s\n", error.what());
  }
  CoUninitialize();
  return status;
}
