#include "CommandLine.h"

#include "ModeHelp.h"
#include "base/Utf8.h"

#include <string_view>

namespace vorlo {

namespace {

std::u16string ModeChoice() {
  return FromUtf8(ModeTags(", ", " or "));
}

const Mode* ModeNamed(std::string_view name) {
  if (const Mode* mode = FindMode(name)) return mode;
  throw UsageError(u"invalid mode '" + FromUtf8(name) + u"' (use " + ModeChoice() + u")");
}

} // namespace

CommandLine ParseCommandLine(std::span<char* const> args) {
  CommandLine cmd;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!options || arg.size() < 2 || arg[0] != '-') {
      cmd.files.push_back(FromUtf8(arg));
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      cmd.action = CommandLine::Action::Help;
      return cmd;
    } else if (arg == "--version" || arg == "-V") {
      cmd.action = CommandLine::Action::Version;
      return cmd;
    } else if (arg == "--quiet" || arg == "-q") {
      cmd.quiet = true;
    } else if (arg == "--check") {
      cmd.check = true;
    } else if (arg == "--mode" || arg == "-m") {
      if (++i == args.size()) {
        throw UsageError(u"option '" + FromUtf8(arg) + u"' needs a value (" + ModeChoice() + u")");
      }
      cmd.mode = ModeNamed(args[i]);
    } else if (arg.starts_with("--mode=")) {
      cmd.mode = ModeNamed(arg.substr(7));
    } else {
      throw UsageError(u"unknown option '" + FromUtf8(arg) + u"'");
    }
  }
  if (cmd.files.empty()) throw UsageError(u"no FILE given");
  return cmd;
}

} // namespace vorlo
