#include "VorloFixCli.h"

#include <string>
#include <vector>

// The arguments as the system holds them, UTF-16, whatever the code page.
int wmain(int argc, wchar_t** argv) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  return vorlo::RunCommandLine(args);
}
