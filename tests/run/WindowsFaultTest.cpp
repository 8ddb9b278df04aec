// Runs against what only Windows does to files: sharing modes, the read-only
// attribute, devices, both slashes and the drive's colon in paths.
#include "RunFixture.h"
#include "platform/Path.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

const std::string kInput = "<stones>\n<translation m41=\"0.96\"/>\n";
const std::string kOutput = "<stones>\r\n<translation m41=\"1\"/>\r\n";

// Another program's handle on a file, with the sharing it allows.
class OpenedElsewhere {
public:
  OpenedElsewhere(const fs::path& file, DWORD access, DWORD sharing)
      : handle_(::CreateFileW(file.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + file.string());
  }
  ~OpenedElsewhere() { ::CloseHandle(handle_); }

private:
  HANDLE handle_;
};

using WindowsFault = RunFixture;

// A program that shares nothing keeps the run out; one that only reads
// does not.
TEST_F(WindowsFault, InputOpenedWithoutSharing) {
  const fs::path input = folder / "house.ztq";
  WriteBytes(input, kInput);
  {
    const OpenedElsewhere editor(input, GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_EQ(Fix(input), "I/O error 32");
    EXPECT_EQ(errorCode, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(host.log, std::vector<std::string>{Opened(input)});
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
  }
  const OpenedElsewhere viewer(input, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  host.log.clear();
  EXPECT_EQ(Fix(input), "");
  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), kOutput);
}

// A read-only input is read as any other; its copy is not read-only. A
// read-only file under a candidate name takes its number and stays.
TEST_F(WindowsFault, ReadOnlyAttribute) {
  const fs::path input = folder / "house.ztq";
  const fs::path taken = folder / "house_updated_KK_1.ztq";
  WriteBytes(input, kInput);
  WriteBytes(taken, "mine");
  for (const fs::path& file : {input, taken}) {
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  }

  ASSERT_EQ(Fix(input), "");

  const fs::path output = folder / "house_updated_KK_2.ztq";
  EXPECT_EQ(ReadBytes(output), kOutput);
  EXPECT_EQ(
      ::GetFileAttributesW(output.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
  EXPECT_EQ(ReadBytes(taken), "mine");
  for (const fs::path& file : {input, taken}) {
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// Devices and pipes are no files to read.
TEST_F(WindowsFault, DeviceOrPipeRefused) {
  const std::string pipe = "\\\\.\\pipe\\" + folder.Path().filename().string();
  const HANDLE server =
      ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  for (const std::string& device : {std::string("NUL"), pipe}) {
    SCOPED_TRACE(device);
    host.log.clear();
    EXPECT_EQ(Fix(device), "Not a regular file");
    EXPECT_EQ(host.log, std::vector<std::string>{"Opened: " + device});
  }
  ::CloseHandle(server);
}

// Both slashes and a drive's colon delimit; the output goes where the input is.
TEST_F(WindowsFault, SlashesAndColonDelimit) {
  fs::create_directories(folder / "a" / "b");
  WriteBytes(folder / "a" / "b" / "house.ztq", kInput);
  const std::u16string mixed = PathText(folder.Path()) + u"/a\\b/house.ztq";

  ASSERT_EQ(FixRun(mixed, mode, host, stop).translationLines, 1);

  EXPECT_EQ(ReadBytes(folder / "a" / "b" / "house_updated_KK_1.ztq"), kOutput);
  const PathParts drive = SplitPath(u"C:house.ztq");
  EXPECT_EQ(drive.folder, u"C:");
  EXPECT_EQ(drive.fileName, u"house.ztq");
}

} // namespace
} // namespace vorlo::test
