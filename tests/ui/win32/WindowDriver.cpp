/*
 * Lets a test work real windows by posting messages and pumping the calling thread's queue.
 * PumpUntil alternates short rounds of Pump with a look at its condition and deadline, while
 * PressKey posts a key and pumps one round. A dispatch that runs a modal box returns only when the
 * box closes, so ModalAnswer looks for the box and answers it from another thread.
 */
#include "WindowDriver.h"

#include <vector>

namespace vorlo::test {

HWND ModalBoxOver(HWND owner) {
  struct Search {
    HWND owner;
    HWND found = nullptr;
  } search{owner};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t type[16] = {};
        GetClassNameW(window, type, 16);
        if (GetWindow(window, GW_OWNER) != s->owner || std::wstring(type) != L"#32770" ||
            !IsWindowVisible(window))
          return TRUE;
        s->found = window;
        return FALSE;
      },
      LPARAM(&search));
  return search.found;
}

// A bounded number: a run can keep the queue from ever emptying, and the
// caller still has to look at the window and the clock.
void Pump(const Dispatch& dispatch) {
  MSG message;
  // The count is tested first, so a twenty-first message stays queued instead of being taken and
  // lost.
  for (int i = 0; i < 20 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (message.message != WM_QUIT) dispatch(message);
  }
}

namespace {

Dispatch ThroughDialogManager(HWND window) {
  return [window](MSG& message) {
    // A message the dialog manager has handled must not be dispatched again. IsWindow is asked
    // each time because an earlier message may have destroyed the window.
    if (window && IsWindow(window) && IsDialogMessageW(window, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  };
}

} // namespace

void Pump(HWND window) {
  Pump(ThroughDialogManager(window));
}

bool PumpUntil(HWND window, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return PumpUntil(ThroughDialogManager(window), done, timeout);
}

bool PumpUntil(const Dispatch& dispatch, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Pump(dispatch);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    // The wait ends after 10 ms even without input, because done() may depend on another thread
    // that posts nothing here.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::wstring Text(HWND window) {
  std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  // The reported length can exceed the real one, so the count copied decides: for "OK", 3
  // characters are reserved and 2 kept.
  text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

RECT PlaceInParent(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

void PressKey(HWND window, HWND target, UINT key, bool control, bool shift) {
  PressKey(ThroughDialogManager(window), target, key, control, shift);
}

void PressKey(const Dispatch& dispatch, HWND target, UINT key, bool control, bool shift) {
  BYTE saved[256];
  GetKeyboardState(saved);
  BYTE held[256];
  GetKeyboardState(held);
  held[VK_CONTROL] = control ? 0x80 : 0;
  held[VK_SHIFT] = shift ? 0x80 : 0;
  // Posted keys do not change the key state, so the modifiers are set by hand and stay set until
  // the pump is over.
  SetKeyboardState(held);
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, LPARAM(0xC0000001));
  Pump(dispatch);
  SetKeyboardState(saved);
}

// The thread starts in this initialiser and reads both flags at once, so thread_ has to stay the
// last member declared.
ModalAnswer::ModalAnswer(HWND owner, std::function<void(HWND box)> answer)
    : thread_([this, owner, answer] {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (!stop_) {
          if (HWND box = ModalBoxOver(owner)) {
            if (answered_) {
              // Still there long after its answer: it took none.
              if (std::chrono::steady_clock::now() > end) PressButton(box, IDCANCEL);
            } else {
              answer(box);
              answered_ = true;
            }
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }) {}

ModalAnswer::~ModalAnswer() {
  stop_ = true;
  thread_.join();
}

std::vector<HWND> Children(HWND box, const wchar_t* type) {
  struct Search {
    const wchar_t* type;
    std::vector<HWND> found;
  } search{type, {}};
  EnumChildWindows(
      box,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        // Window class names ignore case, so "BUTTON" also finds a "Button".
        if (_wcsicmp(name, s->type) == 0) s->found.push_back(window);
        return TRUE;
      },
      LPARAM(&search));
  return search.found;
}

void PressButton(HWND box, int command) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), LPARAM(GetDlgItem(box, command)));
}

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return L"(the clipboard cannot be opened)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    // The handle stays the clipboard's: its text is copied before the clipboard closes, and the
    // handle is not freed.
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

} // namespace vorlo::test
