// What the program draws as text, seen by standing in for ExtTextOutW in this
// test program's own import table: the shipped code needs no hook for it.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace vorlo::test {

// While one lives, every ExtTextOutW call of the program is recorded and then
// passed on. One at a time, on the window's thread.
class TextDrawn {
public:
  TextDrawn();
  ~TextDrawn();
  TextDrawn(const TextDrawn&) = delete;
  TextDrawn& operator=(const TextDrawn&) = delete;

  // The texts drawn since the last Clear, in order.
  const std::vector<std::wstring>& Texts() const;
  void Clear();
};

} // namespace vorlo::test
