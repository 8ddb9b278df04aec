#include "VorloFixCli.h"
#include "windows/Wildcards.h"

#include <string>
#include <vector>

#ifdef __MINGW32__
// The arguments arrive as typed whatever the runtime was built to do, for
// the program expands their wildcards itself, by long names only.
extern "C" {
int _dowildcard = 0;
}
#endif

// The arguments as the system holds them, UTF-16, whatever the code page.
int wmain(int argc, wchar_t** argv) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  return vorlo::RunCommandLine(args, vorlo::ExpandWildcards);
}
