// Runs on a file system that renames only by replacing and has neither hard
// links nor unnamed files (FAT and exFAT through FUSE, some network shares):
// the output is published all the same, with the bits it gets elsewhere,
// nothing of the run's own is left, and nothing else is replaced (the
// numbered names' table runs here too).
#include "RunFixture.h"
#include "ScopedUmask.h"
#include "WithoutHardLinks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

const std::string kInput = "<stones>\n<translation m41=\"0.96\" m42=\"0.29\" m43=\"-0.34\"/>\n";
const std::string kFixed = "<stones>\r\n<translation m41=\"1\" m42=\"0.2\" m43=\"-0.3\"/>\r\n";

// The ways the engine would take elsewhere are closed here.
TEST(WithoutHardLinks, EveryOtherWayIsRefused) {
  const TempFolder folder;
  WriteBytes(folder / "a", "a");
  const char* a = (folder / "a").c_str();
  const char* b = (folder / "b").c_str();
  EXPECT_EQ(::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(::linkat(AT_FDCWD, a, AT_FDCWD, b, 0), -1);
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(::openat(AT_FDCWD, folder.Path().c_str(), O_TMPFILE | O_WRONLY, 0600), -1);
  EXPECT_EQ(errno, EOPNOTSUPP);
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"a"});
}

struct Bits {
  const char* title;
  mode_t input;
  mode_t umask;
  mode_t output;
};

void PrintTo(const Bits& bits, std::ostream* os) {
  *os << bits.title;
}

class PublishedWithoutHardLinks : public RunFixture, public ::testing::WithParamInterface<Bits> {};

// The output waits under a hidden name, as private as elsewhere, and is
// published with the bits an unnamed file gets; neither it nor the empty
// file that held the name stays.
TEST_P(PublishedWithoutHardLinks, WithTheBitsOfElsewhereAndNothingLeft) {
  const Bits bits = GetParam();
  const ScopedUmask mask(bits.umask);
  const fs::path input = folder / "house.ztq";
  WriteBytes(input, kInput);
  fs::permissions(input, fs::perms(bits.input));
  std::vector<std::string> staged;
  host.onLog = [&](const std::string& line) {
    if (line == "Found: 2") staged = Entries(folder.Path());
  };

  ASSERT_EQ(Fix(input), "");

  ASSERT_EQ(staged.size(), 2u);
  EXPECT_EQ(staged.front().front(), '.');
  EXPECT_EQ(host.outputNames, std::vector<std::string>{"house_updated_KK_1.ztq"});
  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), kFixed);
  EXPECT_EQ(fs::status(folder / "house_updated_KK_1.ztq").permissions(), fs::perms(bits.output));
  EXPECT_EQ(Entries(folder.Path()),
            (std::vector<std::string>{"house.ztq", "house_updated_KK_1.ztq"}));
}

const Bits kBits[] = {
    {"Private", 0600, 022, 0600},
    {"GroupReads", 0640, 022, 0640},
    {"UmaskApplies", 0666, 027, 0640},
};

INSTANTIATE_TEST_SUITE_P(Bits, PublishedWithoutHardLinks, ::testing::ValuesIn(kBits),
                         [](const auto& param) { return std::string(param.param.title); });

// A rename that fails after the name was taken fails the run: the empty file
// that took the name goes, and so does the output.
TEST_F(RunFixture, FailedRenameLeavesNothing) {
  const fs::path input = folder / "house.ztq";
  WriteBytes(input, kInput);
  nextRenameError = EIO;

  EXPECT_EQ(Fix(input), "I/O error " + std::to_string(EIO) + ": " + std::strerror(EIO));

  nextRenameError = 0;
  EXPECT_EQ(errorCode, EIO);
  EXPECT_EQ(ReadBytes(input), kInput);
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
}

} // namespace
} // namespace vorlo::test
