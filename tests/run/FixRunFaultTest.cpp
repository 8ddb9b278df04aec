// Runs that fail on real causes: the exact message, a log that ends where the
// run stopped, the input untouched, and nothing left behind in the folder.
#include "RunFixture.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>
#ifdef _WIN32
#include <windows.h>
#else
#include "ScopedLimit.h"
#include "ScopedUmask.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vorlo::test {
namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;

const std::string kHandled = R"(<translation m41="0.96" m42="0.29" m43="-0.34"/>)";
const std::vector<std::string> kHandledLog = {
    "Found: 2", "  Value: m41, Original: 0.96, Updated: 1",
    "  Value: m42, Original: 0.29, Updated: 0.2", "  Value: m43, Original: -0.34, Updated: -0.3"};

class FixRunFault : public RunFixture {
protected:
  // Writes house.ztq and remembers what the folder and the input held.
  fs::path Input(const std::string& bytes) {
    input_ = folder / "house.ztq";
    bytes_ = bytes;
    WriteBytes(input_, bytes);
    entries_ = Entries(folder.Path());
    return input_;
  }

  void ExpectNothingLeft() {
    EXPECT_EQ(ReadBytes(input_), bytes_);
    EXPECT_EQ(Entries(folder.Path()), entries_);
  }

  fs::path input_;
  std::string bytes_;
  std::vector<std::string> entries_;
};

// A run killed halfway, output half written (Ctrl-C, a crash): nothing of it
// stays in the folder.
TEST_F(FixRunFault, KilledMidRunLeavesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "fork and SIGKILL: POSIX only";
#else
  const fs::path input = Input("<stones>\n" + kHandled + "\n" + kHandled + "\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    host.onLog = [](const std::string& line) {
      if (line == "Found: 3") ::raise(SIGKILL);
    };
    Fix(input);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ExpectNothingLeft();
#endif
}

TEST_F(FixRunFault, MissingInput) {
  const fs::path input = folder / "house.ztq";

  EXPECT_EQ(Fix(input), "The specified file was not found");

  EXPECT_EQ(errorCode, 2);
  EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
  EXPECT_EQ(host.outputNames, std::vector<std::string>{"house_updated_KK_1.ztq"});
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

// A folder on the way that is missing, or is a file.
TEST_F(FixRunFault, InvalidFolderInPath) {
  WriteBytes(folder / "plain", "");
  for (const char* name : {"missing/house.ztq", "plain/house.ztq"}) {
    SCOPED_TRACE(name);
    host.log.clear();
    const fs::path input = folder / name;

    EXPECT_EQ(Fix(input), "Invalid file name - " + ToUtf8(PathText(input)));

    EXPECT_EQ(errorCode, 3);
    EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"plain"});
  }
}

TEST_F(FixRunFault, InputIsFolder) {
  const fs::path input = folder / "house.ztq";
  fs::create_directory(input);

  EXPECT_EQ(Fix(input), "File access denied");

  EXPECT_EQ(errorCode, 5);
  EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
}

// The input's name fits the folder, the output's does not.
TEST_F(FixRunFault, OutputNameTooLong) {
  const std::string base(NameMax(folder.Path()) - std::string("_updated_KK_1.ztq").size() + 1, 'h');
  const fs::path input = folder / (base + ".ztq");
  WriteBytes(input, "x\n");

  EXPECT_EQ(Fix(input),
            "Invalid file name - " + ToUtf8(PathText(folder / (base + "_updated_KK_1.ztq"))));

  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
  EXPECT_EQ(ReadBytes(input), "x\n");
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{base + ".ztq"});
}

// With no descriptor to spare the input cannot be opened; with one, the
// output cannot be created.
TEST_F(FixRunFault, TooManyOpenFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "resource limits: POSIX only";
#else
#ifdef VORLOFIX_SANITIZE
  GTEST_SKIP() << "the undefined-behaviour sanitizer opens a pipe for its own type checks";
#endif
  const fs::path input = Input("<stones>\n" + kHandled + "\n");
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  for (const int spare : {0, 1}) {
    SCOPED_TRACE(spare);
    host.log.clear();
    std::string message;
    {
      ScopedLimit limit(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFree + spare));
      message = Fix(input);
    }

    EXPECT_EQ(message, "Too many open files");
    EXPECT_EQ(errorCode, 4);
    EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
    ExpectNothingLeft();
  }
#endif
}

// The output may not grow past 64 KiB: the first block written stops the run
// at the line it was reached with.
TEST_F(FixRunFault, FileTooLargeToWrite) {
#ifdef _WIN32
  GTEST_SKIP() << "resource limits: POSIX only";
#else
  std::string bytes = "<stones>\n" + kHandled + "\n";
  while (bytes.size() < 300 * 1024) bytes += std::string(99, 'x') + "\n";
  const fs::path input = Input(bytes + kHandled + "\n");
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &saved);
  std::string message;
  {
    ScopedLimit limit(RLIMIT_FSIZE, 64 * 1024);
    message = Fix(input);
  }
  ::sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG) + ": " + std::strerror(EFBIG));
  EXPECT_EQ(errorCode, EFBIG);
  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), kHandledLog.begin(), kHandledLog.end());
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
#endif
}

// A stop asked for while a line is handled ends the run before the next
// line, as an error would: the log ends there, nothing is left behind.
TEST_F(FixRunFault, StopRequestedMidRun) {
  const fs::path input = Input("<stones>\n" + kHandled + "\n" + kHandled + "\n");
  host.onLog = [this](const std::string& line) {
    if (line == "Found: 2") stop.Make();
  };

  EXPECT_EQ(Fix(input), "Cancelled: nothing was written.");

  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), kHandledLog.begin(), kHandledLog.end());
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
}

// Input whose reading would lose text or join lines without a trace is
// refused: the log shows how far the run came, nothing is left behind.
struct Refusal {
  const char* title;
  std::string bytes;
  std::string message;
  std::vector<std::string> logAfterOpened;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.title;
}

class Refused : public FixRunFault, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, WithMessageAndNothingLeft) {
  const Refusal& r = GetParam();
  const fs::path input = Input(r.bytes);

  EXPECT_EQ(Fix(input), r.message);

  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), r.logAfterOpened.begin(), r.logAfterOpened.end());
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
}

const std::string kUtf16 = "The file is UTF-16 text and cannot be read as a ZTQ file";
const std::string kLost = "Text follows the end-of-file character (0x1A) and would be lost";
const std::string kJoined = "Lines end in CR alone and would be joined into one";

const Refusal kRefusals[] = {
    {"Utf16LittleEndian", "\xFF\xFE<\0s\0>\0\r\0\n\0", kUtf16, {}},
    {"Utf16BigEndian", "\xFE\xFF\0<\0s\0>", kUtf16, {}},
    // The first row that applies holds.
    {"Utf16AndMore",
     "\xFF\xFE\x1a"
     "a\rb",
     kUtf16,
     {}},
    {"TextAfterEndMark", "<stones>\n" + kHandled + "\n\x1a" + kHandled + "\nmore\n", kLost,
     kHandledLog},
    {"TextAfterEndMarkInLine",
     "a\x1a"
     "b\r\n",
     kLost,
     {}},
    {"OnlyCrAfterEndMarkThenText", "a\n\x1a\r\n\x1a\r\r\n x", kLost, {}},
    {"MacLineEnds", "<stones>\r" + kHandled + "\r</stones>\r", kJoined, {}},
    {"LoneCrFirst", "\ra", kJoined, {}},
    {"LostBeforeJoined",
     "a\rb\x1a"
     "c",
     kLost,
     {}},
    {"JoinedBeforeEndMark", "a\rb\x1a\r\n", kJoined, {}},
    {"LoneCrInsideText", "<stones>\n" + kHandled + "\ny\rz\r\n", kJoined, kHandledLog},
    {"CrRunThenText", "a\r\n\r\r\rb\n", kJoined, {}},
    {"Utf16WithoutMarkLittleEndian", "<\0s\0>\0\n\0"s, kUtf16, {}},
    {"Utf16WithoutMarkBigEndian", "\0<\0s\0>\0\r\0\n\0<\0s\0>\0\n"s, kUtf16, {}},
    {"LostBeforeUtf16WithoutMark", "<\0\n\0\x1a x"s, kLost, {}},
    {"Utf16WithoutMarkBeforeJoined", "a\0\r\0b\0\n\0"s, kUtf16, {}},
    // UTF-16 told by the NULs of its start, with no LF at all.
    {"LostBeforeUtf16Start", "<\0z\0t\0q\0>\0\x1a x"s, kLost, {}},
    {"Utf16StartBeforeJoined", "<\0z\0\r\0t\0q\0>\0"s, kUtf16, {}},
    // A line that cannot be fixed ends the run before the text is judged.
    {"BadValueBeforeJoined",
     "<stones>\n<translation m41=\"1,5\"/>\ny\rz\n",
     "'1,5' is not a valid floating point value",
     {"Found: 2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.title); });

// Only regular files are read: a FIFO would block for ever, a device never
// end. A folder keeps its access error.
TEST_F(FixRunFault, InputNotARegularFile) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and /dev: POSIX only; Windows devices are tried on their own";
#else
  const fs::path fifo = folder / "fifo.ztq";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> before = Entries(folder.Path());
  for (const fs::path& input : {fifo, fs::path("/dev/null")}) {
    SCOPED_TRACE(input.string());
    host.log.clear();
    EXPECT_EQ(Fix(input), "Not a regular file");
    EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
  }
  EXPECT_EQ(Entries(folder.Path()), before);
  EXPECT_FALSE(fs::exists("/dev/null_updated_KK_1.ztq"));
#endif
}

// The system's own files in /proc show a size of 0 and make their text as
// they are read: they are refused before anything is written, also through a
// link beside which the output would go. An empty file is fixed as ever.
TEST_F(FixRunFault, InputThatShowsNoSize) {
#ifdef _WIN32
  GTEST_SKIP() << "/proc: Linux only";
#else
  const fs::path link = folder / "status.ztq";
  fs::create_symlink("/proc/self/status", link);
  const std::vector<std::string> before = Entries(folder.Path());
  for (const fs::path& input : {fs::path("/proc/cpuinfo"), fs::path("/proc/self/status"), link}) {
    SCOPED_TRACE(input.string());
    host.log.clear();
    for (const RunKind kind : {RunKind::Fix, RunKind::Check}) {
      EXPECT_EQ(Fix(input, {.kind = kind}),
                "The file shows a size of 0 but has text: the system makes it as it is read");
    }
    EXPECT_EQ(host.log, std::vector<std::string>(2, Opened(input)));
  }
  EXPECT_EQ(Entries(folder.Path()), before);

  const fs::path empty = Input("");
  EXPECT_EQ(Fix(empty), "");
  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), "");
#endif
}

// The copy of a private file is as private as the file.
TEST_F(FixRunFault, OutputKeepsTheInputsPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permissions; on Windows the output takes its folder's";
#else
  const mode_t mask = ::umask(022);
  for (const fs::perms perms : {fs::perms(0600), fs::perms(0640), fs::perms(0644)}) {
    const fs::path input = folder / "house.ztq";
    WriteBytes(input, "x\n");
    fs::permissions(input, perms);
    ASSERT_EQ(Fix(input), "");
    const fs::path output = folder / "house_updated_KK_1.ztq";
    EXPECT_EQ(fs::status(output).permissions(), perms);
    fs::remove(output);
  }
  ::umask(mask);
#endif
}

#ifndef _WIN32
struct StagedBits {
  const char* title;
  mode_t input;
  mode_t umask;
  mode_t output;
};

void PrintTo(const StagedBits& bits, std::ostream* os) {
  *os << bits.title;
}

class StagedUnderHiddenName : public FixRunFault,
                              public ::testing::WithParamInterface<StagedBits> {};

// Where the folder cannot hold an unnamed file, the output waits under a
// hidden name: no one else may open it meanwhile, and once published it has
// the bits that staging it unnamed gives.
TEST_P(StagedUnderHiddenName, IsPrivateUntilPublishedThenAsUnnamed) {
  const StagedBits bits = GetParam();
  const ScopedUmask mask(bits.umask);
  const fs::path input = Input("<stones>\n" + kHandled + "\n");
  fs::permissions(input, fs::perms(bits.input));
  const fs::path output = folder / "house_updated_KK_1.ztq";
  ASSERT_EQ(Fix(input), "");
  const fs::perms unnamed = fs::status(output).permissions();
  fs::remove(output);
  std::vector<fs::perms> staged;
  host.onLog = [&](const std::string& line) {
    if (line != "Found: 2") return;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      if (entry.path().filename().string().front() == '.') {
        staged.push_back(entry.symlink_status().permissions());
      }
    }
  };

  ASSERT_EQ(Fix(input, {}, {.staging = Staging::UnderHiddenName}), "");

  EXPECT_EQ(unnamed, fs::perms(bits.output));
  EXPECT_EQ(fs::status(output).permissions(), unnamed);
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged.front() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

const StagedBits kStagedBits[] = {
    {"Private", 0600, 022, 0600},
    {"GroupReads", 0640, 022, 0640},
    {"UmaskApplies", 0666, 027, 0640},
};

INSTANTIATE_TEST_SUITE_P(Bits, StagedUnderHiddenName, ::testing::ValuesIn(kStagedBits),
                         [](const auto& param) { return std::string(param.param.title); });
#endif

// Memory that runs out is an error like any other.
TEST_F(FixRunFault, OutOfMemory) {
#ifdef _WIN32
  GTEST_SKIP() << "resource limits: POSIX only";
#else
#if defined(VORLOFIX_SANITIZE) || defined(VORLOFIX_TSAN)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  // One line of zeros, far longer than the memory allowed; sparse, so that
  // the disk holds none of it.
  const fs::path input = Input("");
  fs::resize_file(input, uint64_t{3} << 30);
  bytes_ = ReadBytes(input).substr(0, 0);
  std::string message;
  {
    ScopedLimit limit(RLIMIT_AS, rlim_t{1} << 30);
    message = Fix(input);
  }
  EXPECT_EQ(message, "Out of memory");
  EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
  EXPECT_EQ(fs::file_size(input), uint64_t{3} << 30);
  EXPECT_EQ(Entries(folder.Path()), entries_);
#endif
}

// A value text of any length shows its first 1,000 characters at most.
TEST_F(FixRunFault, LongBadValueShowsItsBeginning) {
  for (const size_t length : {size_t{1000}, size_t{1001}, size_t{5000000}}) {
    SCOPED_TRACE(length);
    const fs::path input =
        Input("<stones>\n<translation m41=\"" + std::string(length, 'q') + "\"/>\n");
    const std::string shown =
        std::string(std::min(length, size_t{1000}), 'q') + (length > 1000 ? "..." : "");
    EXPECT_EQ(Fix(input), "'" + shown + "' is not a valid floating point value");
    ExpectNothingLeft();
  }
}

#ifndef _WIN32
// Ctrl-C and SIGTERM become a stop request, which unwinds the run: whether
// the output is staged unnamed or under a hidden name, nothing stays.
StopRequest* signalledStop = nullptr;
extern "C" void RequestStopOnSignal(int) {
  signalledStop->Make();
}

class StoppedBySignal : public FixRunFault,
                        public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(StoppedBySignal, LeavesNothing) {
  const auto [signal, named] = GetParam();
  const fs::path input = Input("<stones>\n" + kHandled + "\n" + kHandled + "\n");
  signalledStop = &stop;
  struct sigaction request {};
  struct sigaction saved {};
  request.sa_handler = RequestStopOnSignal;
  ::sigaction(signal, &request, &saved);
  host.onLog = [&](const std::string& line) {
    if (line == "Found: 2") {
      ::raise(signal);
      // The staged output is there, under its hidden name where it has one.
      EXPECT_EQ(Entries(folder.Path()).size(), entries_.size() + (named ? 1 : 0));
    }
  };

  const std::string message =
      Fix(input, {}, {.staging = named ? Staging::UnderHiddenName : Staging::UnnamedWherePossible});

  ::sigaction(signal, &saved, nullptr);
  EXPECT_EQ(message, "Cancelled: nothing was written.");
  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), kHandledLog.begin(), kHandledLog.end());
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM), ::testing::Bool()));
#endif

// Another program's changes to a file, made while the run has it open.
void Append(const fs::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!(out << "more").flush()) throw std::runtime_error("cannot append to " + file.string());
}

void Truncate(const fs::path& file) {
  fs::resize_file(file, 1);
}

#ifdef _WIN32
// Through a handle that asks only to write attributes, which the input's
// sharing lets in where it keeps writers out.
void MoveWriteTime(const fs::path& file, std::chrono::hours by) {
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + file.string());
  FILETIME written{};
  bool done = ::GetFileTime(handle, nullptr, nullptr, &written);
  ULARGE_INTEGER time{{written.dwLowDateTime, written.dwHighDateTime}};
  time.QuadPart += static_cast<uint64_t>(by.count() * 3600 * 10000000); // in 100 ns
  written = {time.LowPart, time.HighPart};
  done = done && ::SetFileTime(handle, nullptr, nullptr, &written);
  ::CloseHandle(handle);
  if (!done) throw std::runtime_error("cannot set the time of " + file.string());
}
#else
void MoveWriteTime(const fs::path& file, std::chrono::hours by) {
  fs::last_write_time(file, fs::last_write_time(file) + by);
}
#endif

void TouchADayEarlier(const fs::path& file) {
  MoveWriteTime(file, -std::chrono::hours(24));
}

// As `touch -r` puts a time back: only the time of the last status change
// tells.
void TouchAndPutBack(const fs::path& file) {
  MoveWriteTime(file, -std::chrono::hours(24));
  MoveWriteTime(file, std::chrono::hours(24));
}

// The read-only attribute on Windows.
void ChangePermissions(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
}

void Rename(const fs::path& file) {
  fs::rename(file, file.parent_path() / "moved.ztq");
}

void Replace(const fs::path& file) {
  const fs::path other = file.parent_path() / "other.ztq";
  WriteBytes(other, "<stones>\n<stones>\n");
  fs::rename(other, file);
}

struct InputChange {
  const char* title;
  void (*make)(const fs::path& file);
  bool changed;
  bool onWindows; // else the input's sharing keeps it out there
};

// The size and times the input's handle shows now against those it showed
// when opened: what is written to the file, or set on it, counts; what is
// done to its path does not.
TEST(InputFile, ChangedSinceOpenedLooksAtTheOpenFile) {
  const InputChange changes[] = {
      {"Untouched", [](const fs::path&) {}, false, true},
      {"Appended", Append, true, false},
      {"Truncated", Truncate, true, false},
      {"Touched", TouchADayEarlier, true, true},
      {"TouchedAndPutBack", TouchAndPutBack, true, true},
      {"PermissionsChanged", ChangePermissions, true, true},
      {"Renamed", Rename, false, true},
      {"Replaced", Replace, false, false},
  };
  for (const InputChange& change : changes) {
    SCOPED_TRACE(change.title);
#ifdef _WIN32
    if (!change.onWindows) continue;
#endif
    const TempFolder folder;
    const fs::path file = folder / "house.ztq";
    WriteBytes(file, "<stones>\n");
    InputFile input(PathText(file));
    char bytes[16];
    EXPECT_EQ(input.Read(bytes, sizeof bytes), 9u);
    WaitForLaterChangeTime(file);

    change.make(file);

    EXPECT_EQ(input.ChangedSinceOpened(), change.changed);
    EXPECT_EQ(input.Size(), 9u);
    std::error_code ignored; // Windows removes no read-only file
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ignored);
  }
}

// The log keeps the line's "Found: " and the values snapped before the bad one.
TEST_F(FixRunFault, UnparsableValue) {
  const fs::path input =
      Input("<stones>\n" + kHandled + "\n<translation m41=\"0.31\" m42=\"1,5\" m43=\"0\"/>\n" +
            kHandled + "\n");

  EXPECT_EQ(Fix(input), "'1,5' is not a valid floating point value");

  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), kHandledLog.begin(), kHandledLog.end());
  log.insert(log.end(), {"Found: 3", "  Value: m41, Original: 0.31, Updated: 0.3"});
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
}

} // namespace
} // namespace vorlo::test
