/*
 * Turns the argument list into a CommandLine in one pass from left to right, throwing UsageError
 * at the first argument that does not fit. Options that take a value accept it as the next
 * argument, fetched by ValueOf, or after an equals sign; both ways end in the same ModeNamed or
 * JobsNamed check. A repeated option overwrites the earlier value.
 */
#include "CommandLine.h"

#include "ModeHelp.h"
#include "base/Utf8.h"
#include "numbers/IntegerText.h"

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

// Decimal digits only: no sign, no blanks, no locale.
unsigned JobsNamed(std::u16string_view text) {
  // Zero stands for a bad number, so empty text, "0" and "12x" end in the same error. Leaving the
  // loop once past kMaxJobs keeps the product from overflowing: jobs never exceeds 256 * 10 + 9.
  unsigned jobs = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') {
      jobs = 0;
      break;
    }
    jobs = jobs * 10 + static_cast<unsigned>(c - u'0');
    if (jobs > kMaxJobs) break;
  }
  if (jobs >= 1 && jobs <= kMaxJobs) return jobs;
  std::u16string message = u"invalid number of jobs '" + std::u16string(text) + u"' (use 1 to ";
  AppendInteger(message, kMaxJobs);
  throw UsageError(message + u")");
}

// The value of an option that takes one: the next argument.
std::u16string_view ValueOf(std::span<const std::u16string> args, size_t& i,
                            std::u16string_view what) {
  // Moves the caller's index on, so the parsing loop does not see the value again. Whatever comes
  // next is taken, even if it looks like an option.
  if (++i == args.size()) {
    throw UsageError(u"option '" + args[i - 1] + u"' needs a value (" + std::u16string(what) +
                     u")");
  }
  return args[i];
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::u16string> args) {
  CommandLine cmd;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string_view arg = args[i];
    // An empty argument and a lone "-" count as files.
    if (!options || arg.size() < 2 || arg[0] != u'-') {
      cmd.files.emplace_back(arg);
    } else if (arg == u"--") {
      options = false;
    } else if (arg == u"--help" || arg == u"-h") {
      // Returns before the check for files, so help needs no FILE; a bad argument further left has
      // already thrown.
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
      cmd.mode = ModeNamed(ValueOf(args, i, ModeChoice()));
    } else if (arg.starts_with(u"--mode=")) {
      cmd.mode = ModeNamed(arg.substr(7));
    } else if (arg == u"--jobs" || arg == u"-j") {
      cmd.jobs = JobsNamed(ValueOf(args, i, u"a number of threads"));
    } else if (arg.starts_with(u"--jobs=")) {
      cmd.jobs = JobsNamed(arg.substr(7));
    } else {
      throw UsageError(u"unknown option '" + std::u16string(arg) + u"'");
    }
  }
  if (cmd.files.empty()) throw UsageError(u"no FILE given");
  return cmd;
}

} // namespace vorlo
