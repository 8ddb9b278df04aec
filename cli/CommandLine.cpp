#include "CommandLine.h"

#include "ModeHelp.h"
#include "base/Utf8.h"

#include <string_view>

namespace vorlo {

namespace {

std::u16string ModeChoice() {
  return FromUtf8(ModeTags(", ", " or "));
}

const Mode* ModeNamed(std::u16string_view name) {
  if (const Mode* mode = FindMode(ToUtf8(name))) return mode;
  throw UsageError(u"invalid mode '" + std::u16string(name) + u"' (use " + ModeChoice() + u")");
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::u16string> args) {
  CommandLine cmd;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string_view arg = args[i];
    if (!options || arg.size() < 2 || arg[0] != u'-') {
      cmd.files.emplace_back(arg);
    } else if (arg == u"--") {
      options = false;
    } else if (arg == u"--help" || arg == u"-h") {
      cmd.action = CommandLine::Action::Help;
      return cmd;
    } else if (arg == u"--version" || arg == u"-V") {
      cmd.action = CommandLine::Action::Version;
      return cmd;
    } else if (arg == u"--quiet" || arg == u"-q") {
      cmd.quiet = true;
    } else if (arg == u"--check") {
      cmd.check = true;
    } else if (arg == u"--mode" || arg == u"-m") {
      if (++i == args.size()) {
        throw UsageError(u"option '" + std::u16string(arg) + u"' needs a value (" + ModeChoice() +
                         u")");
      }
      cmd.mode = ModeNamed(args[i]);
    } else if (arg.starts_with(u"--mode=")) {
      cmd.mode = ModeNamed(arg.substr(7));
    } else {
      throw UsageError(u"unknown option '" + std::u16string(arg) + u"'");
    }
  }
  if (cmd.files.empty()) throw UsageError(u"no FILE given");
  return cmd;
}

} // namespace vorlo
