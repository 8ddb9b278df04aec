// Drives a window in-process as the system would: its messages pumped while a
// condition is awaited, keys sent with their modifiers, and a modal box that
// the window shows answered from a helper thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace vorlo::test {

constexpr std::chrono::milliseconds kTimeout{20000};

// Hands on one message of this thread's queue, as a program's loop does.
using Dispatch = std::function<void(MSG& message)>;

// Pumps this thread's messages through dispatch until done() holds; false
// after the time-out.
bool PumpUntil(const Dispatch& dispatch, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = kTimeout);
// Pumps what is waiting now, up to twenty messages.
void Pump(const Dispatch& dispatch);
// As both do, through window's dialog manager.
bool PumpUntil(HWND window, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = kTimeout);
void Pump(HWND window);

std::wstring Text(HWND window);
// The clipboard's text, opened as owner.
std::wstring ClipboardText(HWND owner);
// The window's place in its parent's client area.
RECT PlaceInParent(HWND window);

// Sends key to target and pumps, with Ctrl and Shift held as asked.
void PressKey(HWND window, HWND target, UINT key, bool control = false, bool shift = false);
void PressKey(const Dispatch& dispatch, HWND target, UINT key, bool control = false,
              bool shift = false);

// Answers the next modal box over owner, on a thread of its own while the
// window's thread runs the box. One left unanswered within the time-out is
// cancelled, so that a test fails instead of hanging.
class ModalAnswer {
public:
  ModalAnswer(HWND owner, std::function<void(HWND box)> answer);
  ~ModalAnswer();
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

  bool Answered() const { return answered_; }

private:
  std::atomic<bool> answered_ = false;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The modal box (dialog or message box) over owner that shows now, if any.
HWND ModalBoxOver(HWND owner);
// A box's child controls of a window class, in their order.
std::vector<HWND> Children(HWND box, const wchar_t* type);
// Presses a box's button by its command, as a click would.
void PressButton(HWND box, int command);

} // namespace vorlo::test
