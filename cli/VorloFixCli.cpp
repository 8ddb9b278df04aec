/*
 * Runs the command line program from parsed arguments to exit status. RunCommandLine answers bad
 * arguments, help and version itself and hands the rest to RunAll, which expands the FILE
 * arguments and then fixes or checks them in turn. One ConsoleHost and one StopRequest serve the
 * whole batch, so a write error or a stop signal seen during one file still counts at the end. A
 * file that fails is reported and the batch goes on; a cancelled one ends it.
 */
#include "VorloFixCli.h"

#include "CommandLine.h"
#include "ConsoleHost.h"
#include "ModeHelp.h"
#include "StandardStreams.h"
#include "StopOnSignals.h"
#include "base/ErrorReportText.h"
#include "base/Utf8.h"
#include "platform/Path.h"
#include "run/FixRun.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string Usage() {
  return "Usage: vorlofix-cli [--check] [--quiet] [--mode " + vorlo::ModeTags("|", "|") +
         "] [--jobs N] FILE...\n";
}

// Ends in the --mode entry because the lines of ModeHelp are put in right after it, before
// kHelpOptions.
constexpr const char* kHelpIntro =
    "Snaps the mispositioned stones of Vorlo ZTQ files onto the grid of a mode.\n"
    "Each FILE is copied to a new file beside it, NAME_updated_MODE_N.ztq, with\n"
    "NAME the FILE's base name and N the first free number; the FILE itself is\n"
    "never changed. The log goes to standard output. Standard error gets one\n"
    "line per FILE, \"vorlofix-cli: FILE: written to OUTPUT\" or why it failed;\n"
    "the next FILE runs all the same. SIGINT, SIGTERM or SIGHUP cancels the run\n"
    "underway, leaving no output, and the FILEs after it; a second one ends the\n"
    "program at once.\n"
    "\n"
    "Options:\n"
    "  -m, --mode MODE  snap onto the grid steps of MODE, named in any case:\n";

// The column the descriptions of the options start in.
constexpr size_t kDescriptionColumn = 19;

// The options must match ParseCommandLine, and the exit statuses those returned by RunAll and
// RunCommandLine.
constexpr const char* kHelpOptions =
    "  --check          write no file and no log; print \"FILE: N values would\n"
    "                   change\" on standard output for each FILE checked\n"
    "  -q, --quiet      leave out the log and where each output was written\n"
    "  -j, --jobs N     fix the lines of a large FILE on N threads (default: one\n"
    "                   per core; 1 keeps to one thread); FILEs still run in turn\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "  --               treat every later argument as a FILE\n"
    "\n"
    "Exit status:\n"
    "  0      every FILE was fixed; with --check, no value would change\n"
    "  1      some FILE failed, or standard output could not be written\n"
    "  2      bad arguments; nothing ran\n"
    "  3      with --check: no FILE failed, and some value would change\n"
    "  128+N  got signal N (130 for SIGINT, 143 for SIGTERM)\n";

// A report on one FILE, named as it was given.
std::string Line(std::string_view path, std::string_view text) {
  std::string line = "vorlofix-cli: ";
  return line.append(path).append(": ").append(text);
}

// A file to run, or a pattern that matched nothing.
struct Target {
  std::u16string path;
  bool found = true;
};

// A pattern without a match keeps its place in the list with found false, so that its error comes
// in the order of the arguments. Without expand each argument is taken literally.
std::vector<Target> Targets(const std::vector<std::u16string>& files, vorlo::ExpandFile expand) {
  std::vector<Target> targets;
  for (const std::u16string& file : files) {
    if (!expand) {
      targets.push_back({file});
      continue;
    }
    std::vector<std::u16string> named = expand(file);
    if (named.empty()) targets.push_back({file, false});
    for (std::u16string& path : named) targets.push_back({std::move(path)});
  }
  return targets;
}

// With --check the only standard output is one line per FILE, for scripts
// to read.
int RunAll(const vorlo::CommandLine& cmd, vorlo::ExpandFile expand) {
  const vorlo::RunKind kind = cmd.check ? vorlo::RunKind::Check : vorlo::RunKind::Fix;
  // With --check the log is off even without --quiet; the result lines go through Print, which
  // ignores this setting.
  vorlo::ConsoleHost host(!cmd.quiet && !cmd.check);
  vorlo::StopRequest stop;
  // Declared after stop, which it refers to, so that it is destroyed first.
  const vorlo::StopOnSignals signals(stop);
  bool failed = false;
  bool wouldChange = false;
  for (const auto& [file, found] : Targets(cmd.files, expand)) {
    const std::string path = vorlo::ToUtf8(file);
    // Catches a signal that came between two runs. Only this file is reported as cancelled; those
    // after it are left out without a line.
    if (signals.Received() != 0) {
      host.Report(Line(path, "cancelled"));
      break;
    }
    try {
      // Reported as a missing file is.
      if (!found) throw vorlo::FileNotFound();
      const vorlo::RunCounts counts =
          vorlo::FixRun(file, *cmd.mode, host, stop, {.kind = kind, .jobs = cmd.jobs});
      if (cmd.check) {
        host.Print(path + ": " + std::to_string(counts.changedValues) + " values would change");
        wouldChange |= counts.changedValues > 0;
      } else if (!cmd.quiet) {
        // The host knows only the output's name; the folder is that of the input, since the output
        // lies beside it.
        const std::string folder = vorlo::ToUtf8(vorlo::SplitPath(file).folder);
        host.Report(Line(path, "written to " + folder + host.OutputName()));
      }
    } catch (const vorlo::Cancelled&) {
      host.Report(Line(path, "cancelled"));
      break;
    } catch (const vorlo::Error& e) {
      host.Report(Line(path, vorlo::ToUtf8(vorlo::ErrorReportText(e.Message()))));
      failed = true;
    }
    // ConsoleHost does not flush when destroyed, so without this the last --check result would be
    // lost. It also brings out a write error before OutputError is read below.
    host.Flush();
  }
  if (host.OutputError() != 0) {
    host.Report(std::string("vorlofix-cli: cannot write ") +
                (cmd.check ? "the results: " : "the log: ") +
                vorlo::ErrorWords(host.OutputError()));
    // Lost output makes the exit status 1 even if each file was fixed.
    failed = true;
  }
  // Even when the signal came too late to cancel anything, the caller learns
  // of it, as a shell script must to stop in turn.
  if (const int signal = signals.Received()) return 128 + signal;
  // A failure outranks a change: with --check, one missing file and another with 4 values to
  // change give 1, not 3. A signal outranks both, so SIGINT, number 2, gives 130.
  if (failed) return 1;
  return wouldChange ? 3 : 0;
}

} // namespace

int vorlo::RunCommandLine(std::span<const std::u16string> args, ExpandFile expand) {
  CommandLine cmd;
  try {
    // Parsing finishes before anything runs, so status 2 means that no file was touched.
    cmd = ParseCommandLine(args);
  } catch (const UsageError& e) {
    WriteText(StandardStream::Error, std::string("vorlofix-cli: ") + e.what() + "\n" + Usage() +
                                         "Try 'vorlofix-cli --help' for more information.\n");
    return 2;
  }
  switch (cmd.action) {
  case CommandLine::Action::Help:
    // The modes stand two columns deeper than the descriptions, under the text of --mode.
    WriteText(StandardStream::Output,
              Usage() + kHelpIntro + ModeHelp(kDescriptionColumn + 2) + kHelpOptions);
    return 0;
  case CommandLine::Action::Version:
    WriteText(StandardStream::Output, "vorlofix-cli " VORLOFIX_VERSION "\n");
    return 0;
  case CommandLine::Action::Run:
    break;
  }
  return RunAll(cmd, expand);
}
