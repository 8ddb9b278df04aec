// Runs that fail on real causes: the exact message, a log that ends where the
// run stopped, the input untouched, and nothing left behind in the folder.
#include "RunFixture.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

const std::string kHandled = R"(<translation m41="0.96" m42="0.29" m43="-0.34"/>)";
const std::vector<std::string> kHandledLog = {
    "Found: 2", "  Value: m41, Original: 0.96, Updated: 1",
    "  Value: m42, Original: 0.29, Updated: 0.2", "  Value: m43, Original: -0.34, Updated: -0.3"};

// Lowers a resource's soft limit for the scope of a test.
class ScopedLimit {
public:
  ScopedLimit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    if (::setrlimit(resource_, &lowered) != 0) throw std::runtime_error("setrlimit failed");
  }
  ~ScopedLimit() { ::setrlimit(resource_, &saved_); }

private:
  int resource_;
  rlimit saved_{};
};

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

    EXPECT_EQ(Fix(input), "Invalid file name - " + input.string());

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

// A folder, or a link to one, does not take the name; creating the output
// under it is then refused before any line is read.
TEST_F(FixRunFault, FolderCarriesOutputName) {
  fs::create_directory(folder / "elsewhere");
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link to a folder" : "folder");
    const fs::path taken = folder / "house_updated_KK_1.ztq";
    fs::remove(taken);
    if (link) {
      fs::create_directory_symlink("elsewhere", taken);
    } else {
      fs::create_directory(taken);
    }
    const fs::path input = Input("<stones>\n" + kHandled + "\n");
    host.log.clear();
    host.outputNames.clear();

    EXPECT_EQ(Fix(input), "File access denied");

    EXPECT_EQ(errorCode, 5);
    EXPECT_EQ(host.outputNames, std::vector<std::string>{"house_updated_KK_1.ztq"});
    EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
    EXPECT_TRUE(fs::is_empty(taken));
    ExpectNothingLeft();
  }
}

// The input's name fits the folder, the output's does not.
TEST_F(FixRunFault, OutputNameTooLong) {
  const std::string base(NameMax(folder.Path()) - std::string("_updated_KK_1.ztq").size() + 1, 'h');
  const fs::path input = folder / (base + ".ztq");
  WriteBytes(input, "x\n");

  EXPECT_EQ(Fix(input), "Invalid file name - " + (folder / (base + "_updated_KK_1.ztq")).string());

  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
  EXPECT_EQ(ReadBytes(input), "x\n");
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{base + ".ztq"});
}

// With no descriptor to spare the input cannot be opened; with one, the
// output cannot be created.
TEST_F(FixRunFault, TooManyOpenFiles) {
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
}

// The output may not grow past 64 KiB: the first block written stops the run
// at the line it was reached with.
TEST_F(FixRunFault, FileTooLargeToWrite) {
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

  EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG));
  EXPECT_EQ(errorCode, EFBIG);
  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), kHandledLog.begin(), kHandledLog.end());
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
}

// A stop asked for while a line is handled ends the run before the next
// line, as an error would: the log ends there, nothing is left behind.
TEST_F(FixRunFault, StopRequestedMidRun) {
  const fs::path input = Input("<stones>\n" + kHandled + "\n" + kHandled + "\n");
  host.onLog = [this](const std::string& line) {
    if (line == "Found: 2") host.RequestStop();
  };

  EXPECT_EQ(Fix(input), "Cancelled: nothing was written.");

  std::vector<std::string> log = {Opened(input)};
  log.insert(log.end(), kHandledLog.begin(), kHandledLog.end());
  EXPECT_EQ(host.log, log);
  ExpectNothingLeft();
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
