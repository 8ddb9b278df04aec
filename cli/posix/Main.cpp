#include "VorloFixCli.h"
#include "base/Utf8.h"
#include "posix/HoldStandardDescriptors.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  vorlo::HoldStandardDescriptors();
  // A reader that goes away (`vorlofix-cli big.ztq | head`) must not kill a
  // run halfway: the failed write is reported and the run finishes cleanly.
  std::signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write fails like any other, and the run reports it.
  std::signal(SIGXFSZ, SIG_IGN);
  // Arguments that are not UTF-8 travel escaped and come back as given.
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vorlo::FromUtf8(argv[i]));
  return vorlo::RunCommandLine(args);
}
