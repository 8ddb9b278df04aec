// vorlofix-cli as a script sees it: exit statuses, the two streams and the
// files it leaves, on real files in a temporary folder.
#include "RunProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Names are UTF-8 (on POSIX, any bytes), whatever the system's own encoding.
fs::path PathOf(const std::string& name) {
  return std::u8string(name.begin(), name.end());
}

std::string NameOf(const fs::path& path) {
  const std::u8string name = path.generic_u8string();
  return {name.begin(), name.end()};
}

// A translation line whose m41 and m42 carry float noise and whose m43 lies
// on the grid; what KK makes of it, and its log after "Found: N".
const std::string kTranslation =
    "<translation m41=\"12.399999618530273\" m42=\"-0.96000003814697266\" m43=\"3\"/>\r\n";
const std::string kTranslationKK = "<translation m41=\"12.4\" m42=\"-1\" m43=\"3\"/>\r\n";
const std::string kValuesKK = "  Value: m41, Original: 12.3999996185303, Updated: 12.4\n"
                              "  Value: m42, Original: -0.960000038146973, Updated: -1\n"
                              "  Value: m43, Original: 3, Updated: 3\n";

const std::string kInput = "<stones>\r\n" + kTranslation + "</stones>\r\n";
const std::string kFixedKK = "<stones>\r\n" + kTranslationKK + "</stones>\r\n";
const std::string kFixedGK = "<stones>\r\n"
                             "<translation m41=\"12.375\" m42=\"-1\" m43=\"3\"/>\r\n"
                             "</stones>\r\n";
// Fails at its first value, after the "Found: " line.
const std::string kBadValue = "<stones>\r\n<translation m41=\"0,5\"/>\r\n";

std::string LogKK(const std::string& input) {
  return "Opened: " + input + "\nFound: 2\n" + kValuesKK +
         "Work done. \n"
         "Total lines: 3\n"
         "Lines processed: 1\n";
}

// vorlofix-cli writes its log out whenever this much of it waits, and at the
// end of each FILE. A pipe smaller than that write, left unread, holds the
// program inside the write, before the next line is read.
constexpr size_t kLogBuffer = 128 * 1024;
constexpr size_t kHoldingPipe = 64 * 1024;

struct LongRun {
  std::string input;
  std::string fixed; // in KK
  std::string log;
};

enum class Section { Closed, Open };

// kTranslation in a stones section, as many times as it takes the log past
// logSize. An open section leaves the last translation line the last line.
LongRun Translations(const std::string& name, size_t logSize, Section section = Section::Closed) {
  LongRun run{"<stones>\r\n", "<stones>\r\n", "Opened: " + name + "\n"};
  int lines = 1;
  int translations = 0;
  while (run.log.size() <= logSize) {
    run.input += kTranslation;
    run.fixed += kTranslationKK;
    run.log += "Found: " + std::to_string(++lines) + "\n" + kValuesKK;
    ++translations;
  }
  if (section == Section::Closed) {
    run.input += "</stones>\r\n";
    run.fixed += "</stones>\r\n";
    ++lines;
  }
  run.log += "Work done. \nTotal lines: " + std::to_string(lines) +
             "\nLines processed: " + std::to_string(translations) + "\n";
  return run;
}

// Held in its first write of the log, and well short of its end then.
const LongRun kHeldMidRun = Translations("a.ztq", 2 * kLogBuffer);

// What a run held in its first write of the log and stopped there prints: up
// to the end of the log of the line it was on, the one whose log did not fit.
std::string LogUpToTheHeldLine(const std::string& log) {
  return log.substr(0, log.find("\nFound: ", kLogBuffer) + 1);
}

ProcessOptions Capturing(Capture capture) {
  ProcessOptions options;
  options.capture = capture;
  return options;
}

constexpr const char* kNoSignalWhileHeld =
    "only POSIX can hold the program until a signal has reached it: Windows runs the Ctrl-C "
    "handler on a thread of its own, at a moment no test can see";

const std::string kUsage =
    "Usage: vorlofix-cli [--check] [--quiet] [--mode KK|GK] [--jobs N] FILE...\n";

class CliTest : public testing::Test {
protected:
  void SetUp() override {
    std::random_device random;
    do {
      dir_ = fs::temp_directory_path() / ("vorlofix-cli-" + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }
  void TearDown() override {
    // Windows removes no read-only file.
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / PathOf(name)).parent_path());
    std::ofstream(dir_ / PathOf(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / PathOf(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name << " is missing";
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every entry in the folder and below, hidden ones included.
  std::set<std::string> Files() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      names.insert(NameOf(entry.path().lexically_relative(dir_)));
    }
    return names;
  }
  ProcessResult Run(const std::vector<std::string>& args, const ProcessOptions& options = {}) {
    return RunProcess(VORLOFIX_CLI, args, dir_, options);
  }

  fs::path dir_;
};

TEST_F(CliTest, FixesAFileInModeKKByDefault) {
  Write("house.ztq", kInput);
  const ProcessResult r = Run({"house.ztq"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, LogKK("house.ztq"));
  EXPECT_EQ(r.err, "vorlofix-cli: house.ztq: written to house_updated_KK_1.ztq\n");
  EXPECT_EQ(Read("house_updated_KK_1.ztq"), kFixedKK);
  EXPECT_EQ(Read("house.ztq"), kInput);
}

// "--" lets a file name begin with "-"; GK snaps m41 to 0.125, not 0.1.
TEST_F(CliTest, ModeGKAfterOptionsEnd) {
  Write("-x.ztq", kInput);
  const ProcessResult r = Run({"--mode", "GK", "--", "-x.ztq"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "vorlofix-cli: -x.ztq: written to -x_updated_GK_1.ztq\n");
  EXPECT_NE(r.out.find("  Value: m41, Original: 12.3999996185303, Updated: 12.375\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Read("-x_updated_GK_1.ztq"), kFixedGK);
  EXPECT_EQ(Files(), (std::set<std::string>{"-x.ztq", "-x_updated_GK_1.ztq"}));
}

struct ModeSpelling {
  std::string name;
  std::vector<std::string> args; // before the FILE
  std::string tag;               // of the mode that runs
};

void PrintTo(const ModeSpelling& spelling, std::ostream* os) {
  for (const std::string& arg : spelling.args) *os << " '" << arg << "'";
}

class CliModeTest : public CliTest, public testing::WithParamInterface<ModeSpelling> {};

TEST_P(CliModeTest, RunsTheModeNamed) {
  const ModeSpelling& spelling = GetParam();
  Write("a.ztq", kInput);
  std::vector<std::string> args = spelling.args;
  args.push_back("a.ztq");
  const ProcessResult r = Run(args);
  const std::string output = "a_updated_" + spelling.tag + "_1.ztq";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "vorlofix-cli: a.ztq: written to " + output + "\n");
  EXPECT_EQ(Read(output), spelling.tag == "GK" ? kFixedGK : kFixedKK);
  EXPECT_EQ(Files(), (std::set<std::string>{"a.ztq", output}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliModeTest,
    testing::Values(ModeSpelling{"ShortOption", {"-m", "GK"}, "GK"},
                    ModeSpelling{"ShortOptionLowerCase", {"-m", "gk"}, "GK"},
                    ModeSpelling{"MixedCase", {"--mode", "gK"}, "GK"},
                    ModeSpelling{"LowerCaseAfterEquals", {"--mode=kk"}, "KK"},
                    ModeSpelling{"LastOneWins", {"-m", "GK", "--mode", "Kk"}, "KK"}),
    [](const testing::TestParamInfo<ModeSpelling>& param) { return param.param.name; });

// Large enough for its lines to be fixed in chunks, on more than one thread.
std::string ChunkedInput() {
  std::string big = "<stones>\r\n";
  for (int i = 0; big.size() < 5'000'000; ++i) {
    big += "<translation m41=\"" + std::to_string(i % 1000) + ".96\" m42=\"0.29\"/>\r\n";
  }
  return big;
}

// A file large enough for the lines to be fixed on several threads gives the
// log and the output that one thread gives.
TEST_F(CliTest, JobsChangeNothingButSpeed) {
  Write("big.ztq", ChunkedInput());
  const ProcessResult one = Run({"--jobs", "1", "big.ztq"});
  const ProcessResult three = Run({"-j", "3", "big.ztq"});
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(three.status, 0);
  EXPECT_TRUE(one.out == three.out) << "the logs differ";
  EXPECT_TRUE(Read("big_updated_KK_1.ztq") == Read("big_updated_KK_2.ztq")) << "the outputs differ";
}

// A file name that is not UTF-8 reaches the file system, the log and the
// reports unchanged.
TEST_F(CliTest, RawBytesInFileNamesSurvive) {
  if (kWindows) GTEST_SKIP() << "Windows file names are UTF-16, not bytes";
  const std::string name = "caf\xE9.ztq";
  Write(name, kInput);
  const ProcessResult r = Run({"--mode=KK", name});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, LogKK(name));
  EXPECT_EQ(r.err, "vorlofix-cli: caf\xE9.ztq: written to caf\xE9_updated_KK_1.ztq\n");
  EXPECT_EQ(Read("caf\xE9_updated_KK_1.ztq"), kFixedKK);
}

// Log lines are narrowed several characters at a time: every length of the
// "Opened: " line, with a character beyond ASCII first, inside or last.
// On Windows they go out in the system code page.
TEST_F(CliTest, LogLinesOfEveryLengthAreWrittenWhole) {
  std::vector<std::string> marks = {"", "\xC3\xA9"};
  if (!kWindows) marks.push_back("\xE9"); // not UTF-8: no name on Windows
  std::vector<std::string> names;
  std::string expected;
  std::string reports;
  for (size_t stem = 1; stem <= 20; ++stem) {
    for (const std::string& mark : marks) {
      for (size_t at : {size_t{0}, stem / 2, stem}) {
        std::string name(stem, 'n');
        name.insert(at, mark);
        name += ".ztq";
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        Write(name, kInput);
        names.push_back(name);
        expected += LogKK(name);
        reports += "vorlofix-cli: " + name + ": written to " + name.substr(0, name.size() - 4) +
                   "_updated_KK_1.ztq\n";
      }
    }
  }
  const std::optional<std::string> log = PipedText(expected);
  if (!log) GTEST_SKIP() << "the system code page has no U+00E9";
  const ProcessResult r = Run(names);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, *log);
  EXPECT_EQ(r.err, PipedText(reports));
}

// A failing file is reported and the next one still runs, with trc from 0.
TEST_F(CliTest, FailuresInTheMiddleDoNotStopTheBatch) {
  Write("a.ztq", kInput);
  Write("bad.ztq", kBadValue);
  Write("b.ztq", kInput);
  const std::vector<std::string> args = {"a.ztq", "missing.ztq", "bad.ztq", "b.ztq"};

  const ProcessResult r = Run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, LogKK("a.ztq") + "Opened: missing.ztq\n" + "Opened: bad.ztq\nFound: 2\n" +
                       LogKK("b.ztq"));
  EXPECT_EQ(r.err, "vorlofix-cli: a.ztq: written to a_updated_KK_1.ztq\n"
                   "vorlofix-cli: missing.ztq: The specified file was not found.\n"
                   "vorlofix-cli: bad.ztq: '0,5' is not a valid floating point value.\n"
                   "vorlofix-cli: b.ztq: written to b_updated_KK_1.ztq\n");
  EXPECT_EQ(Read("a_updated_KK_1.ztq"), kFixedKK);
  EXPECT_EQ(Read("b_updated_KK_1.ztq"), kFixedKK);
  EXPECT_EQ(Files(), (std::set<std::string>{"a.ztq", "bad.ztq", "b.ztq", "a_updated_KK_1.ztq",
                                            "b_updated_KK_1.ztq"}));

  // On one terminal each report stands right after the log of its own run.
  const ProcessResult merged = Run(args, Capturing(Capture::Merged));
  EXPECT_EQ(merged.status, 1);
  EXPECT_EQ(merged.out, LogKK("a.ztq") + "vorlofix-cli: a.ztq: written to a_updated_KK_2.ztq\n" +
                            "Opened: missing.ztq\n" +
                            "vorlofix-cli: missing.ztq: The specified file was not found.\n" +
                            "Opened: bad.ztq\nFound: 2\n" +
                            "vorlofix-cli: bad.ztq: '0,5' is not a valid floating point value.\n" +
                            LogKK("b.ztq") +
                            "vorlofix-cli: b.ztq: written to b_updated_KK_2.ztq\n");
  EXPECT_EQ(Read("b_updated_KK_2.ztq"), kFixedKK);
}

// A system file that shows a size of 0 and makes its text as it is read
// fails as any refused file does, naming what it is; nothing is written
// beside the link to it.
TEST_F(CliTest, SystemFileThatShowsNoSizeIsRefused) {
  if (kWindows) GTEST_SKIP() << "/proc: Linux only";
  fs::create_symlink("/proc/cpuinfo", dir_ / "cpuinfo.ztq");
  const std::string refused =
      "The file shows a size of 0 but has text: the system makes it as it is read.\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"cpuinfo.ztq"},
                                               {"--check", "cpuinfo.ztq"},
                                               {"/proc/self/status"}}) {
    SCOPED_TRACE(args.back());
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, args.front() == "--check" ? "" : "Opened: " + args.back() + "\n");
    EXPECT_EQ(r.err, "vorlofix-cli: " + args.back() + ": " + refused);
    EXPECT_EQ(Files(), std::set<std::string>{"cpuinfo.ztq"});
  }
}

TEST_F(CliTest, LogThatCannotBeWrittenFailsTheCommand) {
  if (kWindows) GTEST_SKIP() << "Windows has no device that is always full";
  Write("a.ztq", kInput);
  const ProcessResult r = Run({"a.ztq"}, Capturing(Capture::OutputIsFull));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("vorlofix-cli: a.ztq: written to a_updated_KK_1.ztq\n") +
                       "vorlofix-cli: cannot write the log: " + std::strerror(ENOSPC) + "\n");
  EXPECT_EQ(Read("a_updated_KK_1.ztq"), kFixedKK);
}

// As with `vorlofix-cli big.ztq | head`: the run goes on to publish its
// output instead of dying mid-run and leaving its staged file behind.
TEST_F(CliTest, LogIntoAClosedPipeFailsTheCommandCleanly) {
  std::string big = "<stones>\n";
  for (int i = 0; i < 3000; ++i) big += "<translation m41=\"0.96\" m42=\"0.29\" m43=\"-0.34\"/>\n";
  Write("a.ztq", big);
  const ProcessResult r = Run({"a.ztq"}, Capturing(Capture::OutputIsShut));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("vorlofix-cli: a.ztq: written to a_updated_KK_1.ztq\n") +
                       "vorlofix-cli: cannot write the log: " + ShutPipeErrorWords() + "\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"a.ztq", "a_updated_KK_1.ztq"}));
}

TEST_F(CliTest, QuietLeavesOutTheLogAndWhereOutputsWent) {
  Write("a.ztq", kInput);
  for (const char* quiet : {"--quiet", "-q"}) {
    SCOPED_TRACE(quiet);
    const ProcessResult r = Run({"a.ztq", quiet, "missing.ztq"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vorlofix-cli: missing.ztq: The specified file was not found.\n");
  }
  EXPECT_EQ(Read("a_updated_KK_1.ztq"), kFixedKK);
  EXPECT_EQ(Read("a_updated_KK_2.ztq"), kFixedKK);
}

// The folder part stays as it was given, neither resolved nor tidied.
TEST_F(CliTest, WrittenToLinesKeepTheFolderAsGiven) {
  Write("a.ztq", kInput);
  Write("a_updated_KK_1.ztq", "taken");
  Write("sub/b.ztq", kInput);
  const std::u8string path = (dir_ / "sub" / "b.ztq").u8string();
  const std::string absolute(path.begin(), path.end());
  const std::string folder = absolute.substr(0, absolute.size() - std::string("b.ztq").size());
  const std::optional<std::string> reports =
      PipedText("vorlofix-cli: a.ztq: written to a_updated_KK_2.ztq\n"
                "vorlofix-cli: ./sub//b.ztq: written to ./sub//b_updated_KK_1.ztq\n"
                "vorlofix-cli: " +
                absolute + ": written to " + folder + "b_updated_KK_2.ztq\n");
  if (!reports) GTEST_SKIP() << "the system code page cannot name " << absolute;
  const ProcessResult r = Run({"a.ztq", "./sub//b.ztq", absolute});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, *reports);
  EXPECT_EQ(Read("a_updated_KK_2.ztq"), kFixedKK);
  EXPECT_EQ(Read("sub/b_updated_KK_2.ztq"), kFixedKK);
}

// A file that takes the chosen name while the run is underway: the output
// goes to the next number, and the line names that.
TEST_F(CliTest, WrittenToNamesTheNameTakenLast) {
  if (kWindows) GTEST_SKIP() << "only POSIX can hold the program mid-run";
  Write("a.ztq", kHeldMidRun.input);
  ProcessOptions options;
  options.hold = Hold{kHoldingPipe, [this] { Write("a_updated_KK_1.ztq", "taken"); }, {}};
  const ProcessResult r = Run({"a.ztq"}, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == kHeldMidRun.log) << "the log differs";
  EXPECT_EQ(r.err, "vorlofix-cli: a.ztq: written to a_updated_KK_2.ztq\n");
  EXPECT_EQ(Read("a_updated_KK_1.ztq"), "taken");
  EXPECT_TRUE(Read("a_updated_KK_2.ztq") == kHeldMidRun.fixed) << "the output differs";
}

// Past RLIMIT_FSIZE a write fails with EFBIG like any other write error: the
// run reports it and leaves nothing behind, and the next FILE runs.
TEST_F(CliTest, FileSizeLimitFailsTheRunNotTheCommand) {
  if (kWindows) GTEST_SKIP() << "Windows has no file size limit";
  constexpr size_t kLimit = 64 * 1024;
  std::string big = kInput;
  while (big.size() < 3 * kLimit) big += std::string(99, 'x') + "\r\n";
  Write("big.ztq", big);
  Write("small.ztq", kInput);
  ProcessOptions options;
  options.fileSizeLimit = kLimit;
  const ProcessResult r = Run({"big.ztq", "small.ztq"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vorlofix-cli: big.ztq: I/O error " + std::to_string(EFBIG) + ": " +
                       std::strerror(EFBIG) +
                       ".\n"
                       "vorlofix-cli: small.ztq: written to small_updated_KK_1.ztq\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"big.ztq", "small.ztq", "small_updated_KK_1.ztq"}));
  EXPECT_EQ(Read("small_updated_KK_1.ztq"), kFixedKK);
}

struct CheckCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const CheckCase& check, std::ostream* os) {
  for (const std::string& arg : check.args) *os << " '" << arg << "'";
}

class CliCheckTest : public CliTest, public testing::WithParamInterface<CheckCase> {};

// A check fails as a fix run would, and writes nothing, not even a log.
TEST_P(CliCheckTest, CountsWithoutWriting) {
  const CheckCase& check = GetParam();
  Write("a.ztq", kInput);
  Write("fixed.ztq", kFixedKK);
  Write("bad.ztq", kBadValue);
  const std::set<std::string> before = Files();
  const ProcessResult r = Run(check.args);
  EXPECT_EQ(r.status, check.status);
  EXPECT_EQ(r.out, check.out);
  EXPECT_EQ(r.err, check.err);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Read("a.ztq"), kInput);
  EXPECT_EQ(Read("fixed.ztq"), kFixedKK);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCheckTest,
    testing::Values(CheckCase{"SomeWouldChange",
                              {"--check", "a.ztq", "fixed.ztq"},
                              3,
                              "a.ztq: 2 values would change\nfixed.ztq: 0 values would change\n",
                              ""},
                    CheckCase{"NoneWouldChange",
                              {"fixed.ztq", "--check"},
                              0,
                              "fixed.ztq: 0 values would change\n",
                              ""},
                    // On the coarser grid of GK, 12.4 is off by 0.025.
                    CheckCase{"InTheModeGiven",
                              {"-q", "--check", "-m", "gk", "./fixed.ztq"},
                              3,
                              "./fixed.ztq: 1 values would change\n",
                              ""},
                    CheckCase{
                        "FailuresWinOverChanges",
                        {"--check", "a.ztq", "missing.ztq", "bad.ztq", "fixed.ztq"},
                        1,
                        "a.ztq: 2 values would change\nfixed.ztq: 0 values would change\n",
                        "vorlofix-cli: missing.ztq: The specified file was not found.\n"
                        "vorlofix-cli: bad.ztq: '0,5' is not a valid floating point value.\n"}),
    [](const testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

TEST_F(CliTest, CheckResultsThatCannotBeWrittenFailTheCommand) {
  if (kWindows) GTEST_SKIP() << "Windows has no device that is always full";
  Write("a.ztq", kInput);
  const ProcessResult r = Run({"--check", "a.ztq"}, Capturing(Capture::OutputIsFull));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            std::string("vorlofix-cli: cannot write the results: ") + std::strerror(ENOSPC) + "\n");
}

// A check prints nothing before its result, so the program is held writing
// a.ztq's: a line longer than the smallest pipe, one page, given a path of
// "./"s as long as a path may be. The status tells of the signal, not of the
// values that would change.
TEST_F(CliTest, InterruptCancelsTheChecksLeft) {
  if (kWindows) GTEST_SKIP() << kNoSignalWhileHeld;
  constexpr size_t kPage = 4096;
  std::string path;
  while (path.size() + 2 + std::string("a.ztq").size() < kPage) path += "./";
  path += "a.ztq";
  Write("a.ztq", kInput);
  Write("b.ztq", kInput);
  ProcessOptions options;
  options.hold = Hold{kPage, {}, {Signal::Interrupt}};
  const ProcessResult r = Run({"--check", path, "b.ztq"}, options);
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(r.out, path + ": 2 values would change\n");
  EXPECT_EQ(r.err, "vorlofix-cli: b.ztq: cancelled\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"a.ztq", "b.ztq"}));
}

struct FailingFile {
  std::string name;
  std::string path;                 // the FILE argument
  std::optional<std::string> bytes; // written there first, when any
  fs::perms perms;                  // of that file, when written
  std::string report;               // what follows "vorlofix-cli: PATH: "
};

void PrintTo(const FailingFile& failing, std::ostream* os) {
  *os << failing.path;
}

class CliFailingFileTest : public CliTest, public testing::WithParamInterface<FailingFile> {};

TEST_P(CliFailingFileTest, ReportNamesTheFile) {
  const FailingFile& failing = GetParam();
  if (failing.bytes) {
    Write(failing.path, *failing.bytes);
    fs::permissions(dir_ / PathOf(failing.path), failing.perms);
    const bool unreadable = (failing.perms & fs::perms::owner_read) == fs::perms::none;
    if (unreadable && std::ifstream(dir_ / PathOf(failing.path)).is_open()) {
      GTEST_SKIP() << "the file stays readable: to root, or on Windows, where std::filesystem "
                      "only makes it read-only";
    }
  }
  const std::set<std::string> before = Files();
  const ProcessResult r = Run({failing.path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vorlofix-cli: " + failing.path + ": " + failing.report + "\n");
  EXPECT_EQ(Files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFailingFileTest,
    testing::Values(FailingFile{"Missing", "missing.ztq", std::nullopt, fs::perms::none,
                                "The specified file was not found."},
                    FailingFile{"MissingFolder", "nowhere/a.ztq", std::nullopt, fs::perms::none,
                                "Invalid file name - nowhere/a.ztq."},
                    FailingFile{"Unreadable", "locked.ztq", kInput, fs::perms::none,
                                "File access denied."},
                    FailingFile{"BadValue", "sub/bad.ztq", kBadValue, fs::perms::owner_read,
                                "'0,5' is not a valid floating point value."}),
    [](const testing::TestParamInfo<FailingFile>& param) { return param.param.name; });

struct Expansion {
  std::string name;
  std::vector<std::string> entries; // files of kInput; a name ending in "/" is a folder
  std::vector<std::string> args;    // "<dir>" stands for the test's folder
  // The FILEs that run, in order; one with "*" or "?" in its last component
  // is a pattern that matched nothing.
  std::vector<std::string> taken;
};

void PrintTo(const Expansion& expansion, std::ostream* os) {
  for (const std::string& arg : expansion.args) *os << " '" << arg << "'";
}

constexpr std::string_view kDir = "<dir>";

// Where Files() lists what the program names path.
std::string Listed(std::string path) {
  if (const size_t dir = path.find(kDir); dir != std::string::npos) {
    path.erase(0, dir + kDir.size() + 1);
  }
  return NameOf(PathOf(path).lexically_normal());
}

class CliWildcardTest : public CliTest, public testing::WithParamInterface<Expansion> {
protected:
  std::string Placed(std::string text) {
    if (const size_t at = text.find(kDir); at != std::string::npos) {
      const std::u8string dir = dir_.u8string();
      text.replace(at, kDir.size(), std::string(dir.begin(), dir.end()));
    }
    return text;
  }
};

// cmd.exe hands "*.ztq" over as typed, and the runtime does not expand it:
// the program does, by long names, as Windows programs do.
TEST_P(CliWildcardTest, ExpandsTheLastComponent) {
  if (!kWindows) GTEST_SKIP() << "on POSIX the shell expands wildcards";
  const Expansion& expansion = GetParam();
  for (const std::string& entry : expansion.entries) {
    if (entry.ends_with('/')) {
      fs::create_directories(dir_ / PathOf(entry));
    } else {
      Write(entry, kInput);
    }
  }
  std::set<std::string> files = Files();
  std::vector<std::string> outputs;
  std::string log;
  std::string reports;
  bool nothingMatched = false;
  for (const std::string& taken : expansion.taken) {
    const std::string path = Placed(taken);
    if (taken.substr(taken.find_last_of("\\/") + 1).find_first_of("*?") != std::string::npos) {
      reports += "vorlofix-cli: " + path + ": The specified file was not found.\n";
      nothingMatched = true;
      continue;
    }
    const std::string output = path.substr(0, path.rfind('.')) + "_updated_KK_1.ztq";
    log += LogKK(path);
    reports += "vorlofix-cli: " + path + ": written to " + output + "\n";
    outputs.push_back(Listed(taken.substr(0, taken.rfind('.')) + "_updated_KK_1.ztq"));
    files.insert(outputs.back());
  }
  const std::optional<std::string> out = PipedText(log);
  const std::optional<std::string> err = PipedText(reports);
  if (!out || !err) GTEST_SKIP() << "the system code page cannot name " << NameOf(dir_);
  std::vector<std::string> args;
  for (const std::string& arg : expansion.args) args.push_back(Placed(arg));

  const ProcessResult r = Run(args);
  EXPECT_EQ(r.status, nothingMatched ? 1 : 0);
  EXPECT_EQ(r.out, *out);
  EXPECT_EQ(r.err, *err);
  EXPECT_EQ(Files(), files);
  for (const std::string& output : outputs) EXPECT_EQ(Read(output), kFixedKK) << output;
}

// plan.ztqx may have a short name ending in .ZTQ, or none: by long names it
// is left out either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliWildcardTest,
    testing::Values(Expansion{"FilesInNameOrderInAnyCase",
                              {"b.ztq", "A.ztq", "C.ztq", "e.ZTQ", "plan.ztqx", "d.ztq/"},
                              {"*.ztq"},
                              {"A.ztq", "b.ztq", "C.ztq", "e.ZTQ"}},
                    Expansion{"QuestionMarkIsOneCharacter",
                              {"house.ztq", "house1.ztq", "house22.ztq"},
                              {"house?.ztq"},
                              {"house1.ztq"}},
                    Expansion{"InAFolder",
                              {"a.ztq", "sub/b.ztq", "sub/a.ztq", "sub/a.txt"},
                              {"sub\\*.ztq"},
                              {"sub\\a.ztq", "sub\\b.ztq"}},
                    Expansion{"FolderPartAsGiven", {"sub/a.ztq"}, {"./sub//*"}, {"./sub//a.ztq"}},
                    Expansion{"InAnAbsoluteFolder",
                              {"sub/a.ztq", "sub/b.ztq"},
                              {"<dir>\\sub\\?.ztq"},
                              {"<dir>\\sub\\a.ztq", "<dir>\\sub\\b.ztq"}},
                    // Its "?" is no wildcard.
                    Expansion{"InAVerbatimFolder",
                              {"sub/a.ztq"},
                              {"\\\\?\\<dir>\\sub\\*"},
                              {"\\\\?\\<dir>\\sub\\a.ztq"}},
                    // Each reported in its place, as a missing file would be.
                    Expansion{"NothingMatchedIsAMissingFile",
                              {"a.ztq", "b.ztq"},
                              {"a*", "none*.ztq", "nowhere\\*.ztq", "b?ztq"},
                              {"a.ztq", "none*.ztq", "nowhere\\*.ztq", "b.ztq"}},
                    Expansion{"NoneInTheFolderPart", {"sub/a.ztq"}, {"s*b\\*.ztq"}, {"s*b\\*.ztq"}},
                    Expansion{"BracketsAreLetters", {"[1].ztq", "1.ztq"}, {"[1].ztq"}, {"[1].ztq"}},
                    Expansion{"BracketsInAPattern", {"[1].ztq", "1.ztq"}, {"[?].ztq"}, {"[1].ztq"}},
                    Expansion{"AfterOptionsEnd",
                              {"-a.ztq", "a.ztq"},
                              {"--jobs", "2", "--", "-*.ztq"},
                              {"-a.ztq"}}),
    [](const testing::TestParamInfo<Expansion>& param) { return param.param.name; });

struct Interruption {
  std::string name;
  LongRun a;                   // a.ztq
  std::vector<Signal> signals; // sent while the program is held
  int status;
  std::string out;
  std::string err;
  std::set<std::string> files; // a.ztq's outputs
};

void PrintTo(const Interruption& interruption, std::ostream* os) {
  *os << interruption.name;
}

class CliSignalTest : public CliTest, public testing::WithParamInterface<Interruption> {};

// The run underway ends as cancelled, leaving no file, staged or named; the
// FILEs after it never run.
TEST_P(CliSignalTest, CancelsTheRunAndTheRest) {
  const Interruption& interruption = GetParam();
  if (kWindows) GTEST_SKIP() << kNoSignalWhileHeld;
  Write("a.ztq", interruption.a.input);
  Write("b.ztq", kInput);
  ProcessOptions options;
  options.hold = Hold{kHoldingPipe, {}, interruption.signals};
  const ProcessResult r = Run({"a.ztq", "b.ztq"}, options);
  EXPECT_EQ(r.status, interruption.status);
  EXPECT_TRUE(r.out == interruption.out)
      << "the log has " << r.out.size() << " bytes, not " << interruption.out.size();
  EXPECT_EQ(r.err, interruption.err);
  std::set<std::string> files = interruption.files;
  files.insert({"a.ztq", "b.ztq"});
  EXPECT_EQ(Files(), files);
  for (const std::string& output : interruption.files) {
    EXPECT_TRUE(Read(output) == interruption.a.fixed) << output << " differs";
  }
  EXPECT_TRUE(Read("a.ztq") == interruption.a.input);
  EXPECT_EQ(Read("b.ztq"), kInput);
}

// Too late for a.ztq: its last line, whose log did not fit, was its last
// chance to stop.
const LongRun kHeldAfterTheLastLine = Translations("a.ztq", kLogBuffer, Section::Open);
// Its whole log goes out in one write, made before the report on it.
const LongRun kHeldBetweenFiles = Translations("a.ztq", (kHoldingPipe + kLogBuffer) / 2);

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSignalTest,
    testing::Values(Interruption{"IntMidRun",
                                 kHeldMidRun,
                                 {Signal::Interrupt},
                                 130,
                                 LogUpToTheHeldLine(kHeldMidRun.log),
                                 "vorlofix-cli: a.ztq: cancelled\n",
                                 {}},
                    Interruption{"TermMidRun",
                                 kHeldMidRun,
                                 {Signal::Terminate},
                                 143,
                                 LogUpToTheHeldLine(kHeldMidRun.log),
                                 "vorlofix-cli: a.ztq: cancelled\n",
                                 {}},
                    Interruption{"HupMidRun",
                                 kHeldMidRun,
                                 {Signal::HangUp},
                                 129,
                                 LogUpToTheHeldLine(kHeldMidRun.log),
                                 "vorlofix-cli: a.ztq: cancelled\n",
                                 {}},
                    // Linux delivers the pending SIGINT first; SIGTERM, sent before the
                    // pipe is read, ends the program where it waits on it, with nothing
                    // more written and the output, staged unnamed, gone with it.
                    Interruption{"SecondSignalEndsAtOnce",
                                 kHeldMidRun,
                                 {Signal::Interrupt, Signal::Terminate},
                                 143,
                                 kHeldMidRun.log.substr(0, kHoldingPipe),
                                 "",
                                 {}},
                    Interruption{"IntAfterTheLastLine",
                                 kHeldAfterTheLastLine,
                                 {Signal::Interrupt},
                                 130,
                                 kHeldAfterTheLastLine.log,
                                 "vorlofix-cli: a.ztq: written to a_updated_KK_1.ztq\n"
                                 "vorlofix-cli: b.ztq: cancelled\n",
                                 {"a_updated_KK_1.ztq"}},
                    // As near as a held program comes to a signal before a run's first
                    // line: b.ztq is cancelled before it is even opened.
                    Interruption{"IntBetweenFiles",
                                 kHeldBetweenFiles,
                                 {Signal::Interrupt},
                                 130,
                                 kHeldBetweenFiles.log,
                                 "vorlofix-cli: a.ztq: written to a_updated_KK_1.ztq\n"
                                 "vorlofix-cli: b.ztq: cancelled\n",
                                 {"a_updated_KK_1.ztq"}}),
    [](const testing::TestParamInfo<Interruption>& param) { return param.param.name; });

struct Abandonment {
  std::string name;
  std::string jobs;
  Signal signal;
  int status;
  bool errorIsFull; // standard error too is a full pipe nobody reads
};

void PrintTo(const Abandonment& abandonment, std::ostream* os) {
  *os << abandonment.name;
}

class CliUnreadTest : public CliTest, public testing::WithParamInterface<Abandonment> {};

// Nobody reads the log, as with `vorlofix-cli big.ztq | sleep 1000`: the
// program waits in a write of it when the signal comes, and must not wait on
// after it, nor on a report nobody reads. The run ends as cancelled, leaving
// no file.
TEST_P(CliUnreadTest, SignalEndsTheRunWaitingOnItsReader) {
  const Abandonment& abandonment = GetParam();
  if (kWindows) GTEST_SKIP() << kNoSignalWhileHeld;
  Write("big.ztq", ChunkedInput());
  ProcessOptions options;
  options.hold = Hold{kHoldingPipe, {}, {abandonment.signal}};
  options.endsUnreadWithin = 10s;
  options.errorIsFull = abandonment.errorIsFull;
  const ProcessResult r = Run({"--jobs", abandonment.jobs, "big.ztq"}, options);
  EXPECT_EQ(r.status, abandonment.status);
  if (!abandonment.errorIsFull) {
    EXPECT_EQ(r.err, "vorlofix-cli: big.ztq: cancelled\n");
  }
  EXPECT_EQ(Files(), std::set<std::string>{"big.ztq"});
}

// --jobs 2 works in chunks even on one core.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUnreadTest,
    testing::Values(Abandonment{"TermInOrder", "1", Signal::Terminate, 143, false},
                    Abandonment{"IntInOrder", "1", Signal::Interrupt, 130, false},
                    Abandonment{"TermInChunks", "2", Signal::Terminate, 143, false},
                    Abandonment{"IntInChunks", "2", Signal::Interrupt, 130, false},
                    Abandonment{"TermInOrderReportUnread", "1", Signal::Terminate, 143, true},
                    Abandonment{"IntInChunksReportUnread", "2", Signal::Interrupt, 130, true}),
    [](const testing::TestParamInfo<Abandonment>& param) { return param.param.name; });

struct Silence {
  std::string name;
  std::string jobs;
  Signal signal;
  int status;
};

void PrintTo(const Silence& silence, std::ostream* os) {
  *os << silence.name;
}

class CliSilentTerminalTest : public CliTest, public testing::WithParamInterface<Silence> {};

// The log goes to a terminal nobody reads, as one paused or a remote session
// that stalled: such a terminal may take part of a write and keep the rest
// waiting even while poll finds it writable. Wherever the signal finds the
// program, the run ends as cancelled within two seconds, leaving no file.
TEST_P(CliSilentTerminalTest, SignalEndsTheRunWithinTwoSeconds) {
  const Silence& silence = GetParam();
  if (kWindows) GTEST_SKIP() << "only POSIX has a terminal that a test can leave unread";
  Write("big.ztq", ChunkedInput());
  for (int attempt = 0; attempt < 20; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    ProcessOptions options;
    options.silentTerminal = SilentTerminal{silence.signal, std::chrono::milliseconds(attempt % 7)};
    options.endsUnreadWithin = 2s;
    const ProcessResult r = Run({"--jobs", silence.jobs, "big.ztq"}, options);
    EXPECT_EQ(r.status, silence.status);
    EXPECT_EQ(r.err, "vorlofix-cli: big.ztq: cancelled\n");
    EXPECT_EQ(Files(), std::set<std::string>{"big.ztq"});
  }
}

// --jobs 2 works in chunks even on one core.
INSTANTIATE_TEST_SUITE_P(Cases, CliSilentTerminalTest,
                         testing::Values(Silence{"IntInOrder", "1", Signal::Interrupt, 130},
                                         Silence{"TermInOrder", "1", Signal::Terminate, 143},
                                         Silence{"HupInOrder", "1", Signal::HangUp, 129},
                                         Silence{"IntInChunks", "2", Signal::Interrupt, 130},
                                         Silence{"TermInChunks", "2", Signal::Terminate, 143},
                                         Silence{"HupInChunks", "2", Signal::HangUp, 129}),
                         [](const testing::TestParamInfo<Silence>& param) {
                           return param.param.name;
                         });

enum class Work { Fix, FixWithALargeLog, Check, MissingFile };

struct ClosedStart {
  std::string name;
  Work work;
  std::set<Stream> closed;
};

void PrintTo(const ClosedStart& start, std::ostream* os) {
  *os << start.name;
}

class CliClosedStreamTest : public CliTest, public testing::WithParamInterface<ClosedStart> {};

// Started with standard streams closed (`vorlofix-cli a.ztq >&- 2>&-`), or on
// Windows with no handles for them and no console, as a scheduled task may be: the program runs as
// it would, what would have gone to a closed stream is lost, and a log or a result that cannot be
// written fails the command and is reported where that can still be seen.
TEST_P(CliClosedStreamTest, RunsAndReportsWhatItCouldNotWrite) {
  const ClosedStart& start = GetParam();
  const bool large = start.work == Work::FixWithALargeLog;
  // Written out twice before the end of the run.
  const LongRun file =
      large ? Translations("a.ztq", 3 * kLogBuffer) : LongRun{kInput, kFixedKK, LogKK("a.ztq")};
  Write("a.ztq", file.input);
  std::vector<std::string> args{"a.ztq"};
  std::string out = file.log;
  std::string err = "vorlofix-cli: a.ztq: written to a_updated_KK_1.ztq\n";
  int status = 0;
  std::string unwritten = "the log";
  std::set<std::string> files{"a.ztq", "a_updated_KK_1.ztq"};
  if (start.work == Work::Check) {
    args.insert(args.begin(), "--check");
    out = "a.ztq: 2 values would change\n";
    err = "";
    status = 3;
    unwritten = "the results";
    files = {"a.ztq"};
  } else if (start.work == Work::MissingFile) {
    args = {"missing.ztq"};
    out = "Opened: missing.ztq\n";
    err = "vorlofix-cli: missing.ztq: The specified file was not found.\n";
    status = 1;
    files = {"a.ztq"};
  }
  if (start.closed.contains(Stream::Output)) {
    out = "";
    err += "vorlofix-cli: cannot write " + unwritten + ": " + ClosedStreamErrorWords() + "\n";
    status = 1;
  }
  if (start.closed.contains(Stream::Error)) err = "";

  ProcessOptions options;
  options.closed = start.closed;
  const ProcessResult r = Run(args, options);
  EXPECT_EQ(r.status, status);
  EXPECT_TRUE(r.out == out) << "the log has " << r.out.size() << " bytes, not " << out.size();
  EXPECT_EQ(r.err, err);
  EXPECT_EQ(Files(), files);
  if (files.contains("a_updated_KK_1.ztq")) {
    EXPECT_TRUE(Read("a_updated_KK_1.ztq") == file.fixed) << "the output differs";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliClosedStreamTest,
    testing::Values(ClosedStart{"Input", Work::Fix, {Stream::Input}},
                    ClosedStart{"Output", Work::Fix, {Stream::Output}},
                    ClosedStart{"Error", Work::Fix, {Stream::Error}},
                    ClosedStart{"InputAndOutput", Work::Fix, {Stream::Input, Stream::Output}},
                    ClosedStart{"OutputAndError", Work::Fix, {Stream::Output, Stream::Error}},
                    ClosedStart{"All", Work::Fix, {Stream::Input, Stream::Output, Stream::Error}},
                    ClosedStart{"LargeLogInput", Work::FixWithALargeLog, {Stream::Input}},
                    ClosedStart{"LargeLogOutput", Work::FixWithALargeLog, {Stream::Output}},
                    ClosedStart{"LargeLogError", Work::FixWithALargeLog, {Stream::Error}},
                    ClosedStart{"LargeLogInputAndOutput",
                                Work::FixWithALargeLog,
                                {Stream::Input, Stream::Output}},
                    ClosedStart{"LargeLogAll",
                                Work::FixWithALargeLog,
                                {Stream::Input, Stream::Output, Stream::Error}},
                    ClosedStart{"CheckOutput", Work::Check, {Stream::Output}},
                    ClosedStart{"CheckError", Work::Check, {Stream::Error}},
                    ClosedStart{"MissingFileOutput", Work::MissingFile, {Stream::Output}},
                    ClosedStart{"MissingFileError", Work::MissingFile, {Stream::Error}}),
    [](const testing::TestParamInfo<ClosedStart>& param) { return param.param.name; });

TEST_F(CliTest, HelpAndVersion) {
  Write("a.ztq", kInput);
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const ProcessResult help = Run({"a.ztq", option, "--bogus"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(kUsage)) << help.out;
    for (const char* entry :
         {"\n  -m, --mode MODE ", "\n                     KK  ", "\n                     GK  ",
          "\n  --check ", "\n  -q, --quiet ", "\n  -j, --jobs N ", "\n  -V, --version ",
          "\n  3      with --check"}) {
      EXPECT_NE(help.out.find(entry), std::string::npos) << entry;
    }
    EXPECT_EQ(help.err, "");
  }

  for (const char* option : {"--version", "-V"}) {
    SCOPED_TRACE(option);
    const ProcessResult version = Run({option, "a.ztq"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vorlofix-cli " VORLOFIX_VERSION "\n");
    EXPECT_EQ(version.err, "");
  }

  EXPECT_EQ(Files(), std::set<std::string>{"a.ztq"});
}

struct BadArguments {
  std::string name;
  std::vector<std::string> args;
  std::string complaint;
};

void PrintTo(const BadArguments& bad, std::ostream* os) {
  *os << "arguments:";
  for (const std::string& arg : bad.args) *os << " '" << arg << "'";
}

class CliUsageTest : public CliTest, public testing::WithParamInterface<BadArguments> {};

// Nothing runs: not even the files named before the bad argument.
TEST_P(CliUsageTest, ExitsWithTwoAndUsage) {
  Write("a.ztq", kInput);
  const ProcessResult r = Run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vorlofix-cli: " + GetParam().complaint + "\n" + kUsage +
                       "Try 'vorlofix-cli --help' for more information.\n");
  EXPECT_EQ(Files(), std::set<std::string>{"a.ztq"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    testing::Values(
        BadArguments{"NoFile", {}, "no FILE given"},
        BadArguments{"ModeButNoFile", {"--mode", "GK"}, "no FILE given"},
        BadArguments{"QuietButNoFile", {"-q"}, "no FILE given"},
        BadArguments{"UnknownOption", {"a.ztq", "--bogus"}, "unknown option '--bogus'"},
        BadArguments{"UnknownShortOption", {"a.ztq", "-x"}, "unknown option '-x'"},
        BadArguments{"ShortOptionsTogether", {"-qm", "GK", "a.ztq"}, "unknown option '-qm'"},
        BadArguments{"UnknownMode", {"-m", "kg", "a.ztq"}, "invalid mode 'kg' (use KK or GK)"},
        BadArguments{"EmptyMode", {"--mode=", "a.ztq"}, "invalid mode '' (use KK or GK)"},
        // Each argument arrives whole, as it was given.
        BadArguments{"EmptyArgument", {"-m", "", "a.ztq"}, "invalid mode '' (use KK or GK)"},
        BadArguments{"QuotesSpacesAndBackslashes",
                     {"-m", R"(\"K K"\\)", "a.ztq"},
                     R"(invalid mode '\"K K"\\' (use KK or GK))"},
        BadArguments{
            "MissingModeValue", {"a.ztq", "--mode"}, "option '--mode' needs a value (KK or GK)"},
        BadArguments{
            "MissingShortModeValue", {"a.ztq", "-m"}, "option '-m' needs a value (KK or GK)"},
        BadArguments{
            "NoJobs", {"--jobs", "0", "a.ztq"}, "invalid number of jobs '0' (use 1 to 256)"},
        BadArguments{
            "TooManyJobs", {"--jobs=257", "a.ztq"}, "invalid number of jobs '257' (use 1 to 256)"},
        BadArguments{
            "SignedJobs", {"-j", "+2", "a.ztq"}, "invalid number of jobs '+2' (use 1 to 256)"},
        BadArguments{
            "JobsInWords", {"-j", "two", "a.ztq"}, "invalid number of jobs 'two' (use 1 to 256)"},
        BadArguments{"MissingJobsValue",
                     {"a.ztq", "--jobs"},
                     "option '--jobs' needs a value (a number of threads)"}),
    [](const testing::TestParamInfo<BadArguments>& param) { return param.param.name; });

} // namespace
