// The choice of the output name: the first free number, and never anything
// that exists under a name replaced or written through.
#include "RunFixture.h"
#include "run/output/OutputNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

enum class Kind { File, Folder, LinkToFile, LinkToFolder, DanglingLink, LinkLoop, Fifo };

struct Existing {
  std::string name;
  Kind kind;
};

void Make(const TempFolder& folder, const Existing& entry) {
  const fs::path path = folder / entry.name;
  switch (entry.kind) {
  case Kind::File:
    WriteBytes(path, "old\n");
    break;
  case Kind::Folder:
    fs::create_directory(path);
    break;
  case Kind::LinkToFile:
    WriteBytes(folder / "target", "old\n");
    fs::create_symlink("target", path);
    break;
  case Kind::LinkToFolder:
    fs::create_directory(folder / "elsewhere");
    fs::create_directory_symlink("elsewhere", path);
    break;
  case Kind::DanglingLink:
    fs::create_symlink("missing", path);
    break;
  case Kind::LinkLoop:
    fs::create_symlink(entry.name, path);
    break;
  case Kind::Fifo:
#ifndef _WIN32
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
#endif
    break;
  }
}

// The entry is as it was made: same kind, content and link target.
void ExpectUntouched(const TempFolder& folder, const Existing& entry) {
  SCOPED_TRACE(entry.name);
  const fs::path path = folder / entry.name;
  switch (entry.kind) {
  case Kind::File:
    EXPECT_EQ(ReadBytes(path), "old\n");
    break;
  case Kind::Folder:
    EXPECT_TRUE(fs::is_empty(path));
    break;
  case Kind::LinkToFile:
    EXPECT_EQ(fs::read_symlink(path), "target");
    EXPECT_EQ(ReadBytes(folder / "target"), "old\n");
    break;
  case Kind::LinkToFolder:
    EXPECT_EQ(fs::read_symlink(path), "elsewhere");
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
    break;
  case Kind::DanglingLink:
    EXPECT_EQ(fs::read_symlink(path), "missing");
    EXPECT_FALSE(fs::exists(folder / "missing"));
    break;
  case Kind::LinkLoop:
    EXPECT_EQ(fs::read_symlink(path), entry.name);
    break;
  case Kind::Fifo:
    EXPECT_TRUE(fs::is_fifo(path));
    break;
  }
}

struct NameCase {
  const char* title;
  std::string input;
  std::string_view tag;
  std::vector<Existing> existing;
  std::vector<std::string> shown; // every output name the host is shown
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.title;
}

class OutputName : public RunFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OutputName, TakesFirstFreeNumber) {
  const NameCase& c = GetParam();
#ifdef _WIN32
  for (const auto& entry : c.existing) {
    if (entry.kind != Kind::File && entry.kind != Kind::Folder) {
      GTEST_SKIP() << "links need a privilege on Windows, and it has no FIFOs";
    }
  }
  if (c.input.find(':') != c.input.npos) GTEST_SKIP() << "the colon delimits paths on Windows";
#endif
  mode.tag = c.tag;
  for (const auto& entry : c.existing) Make(folder, entry);
  const fs::path input = folder / c.input;
  WriteBytes(input, "x\n");
  std::vector<std::string> before = Entries(folder.Path());

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(host.inputNames, std::vector<std::string>{c.input});
  EXPECT_EQ(host.outputNames, c.shown);
  EXPECT_EQ(ReadBytes(folder / c.shown.back()), "x\r\n");
  for (const auto& entry : c.existing) ExpectUntouched(folder, entry);
  before.push_back(c.shown.back());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(Entries(folder.Path()), before);
}

const NameCase kNameCases[] = {
    {"Plain", "house.ztq", "KK", {}, {"house_updated_KK_1.ztq"}},
    {"FirstTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::File}},
     {"house_updated_KK_2.ztq"}},
    {"GapIsUsed",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::File}, {"house_updated_KK_3.ztq", Kind::File}},
     {"house_updated_KK_2.ztq"}},
    {"ModeTag",
     "house.ztq",
     "GK",
     {{"house_updated_KK_1.ztq", Kind::File}},
     {"house_updated_GK_1.ztq"}},
    {"LastDotOnly", "a.b.ztq", "KK", {}, {"a.b_updated_KK_1.ztq"}},
    {"NoDot", "house", "KK", {}, {"house_updated_KK_1.ztq"}},
    {"LeadingDotOnly", ".house", "KK", {}, {".house_updated_KK_1.ztq"}},
    {"LeadingDotAndExtension", ".house.ztq", "KK", {}, {".house_updated_KK_1.ztq"}},
    {"ExtensionNotFollowed", "house.txt", "KK", {}, {"house_updated_KK_1.ztq"}},
    {"ColonIsOrdinary", "C:house.ztq", "KK", {}, {"C:house_updated_KK_1.ztq"}},
    {"LinkToFileTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::LinkToFile}},
     {"house_updated_KK_2.ztq"}},
    // stat fails with ELOOP; the entry itself is no folder.
    {"LinkLoopTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::LinkLoop}},
     {"house_updated_KK_2.ztq"}},
    // Any entry takes the number, also where no file could be opened.
    {"DanglingLinkTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::DanglingLink}},
     {"house_updated_KK_2.ztq"}},
    {"FolderTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::Folder}},
     {"house_updated_KK_2.ztq"}},
    {"LinkToFolderTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::LinkToFolder}},
     {"house_updated_KK_2.ztq"}},
    {"FifoTaken",
     "house.ztq",
     "KK",
     {{"house_updated_KK_1.ztq", Kind::Fifo}},
     {"house_updated_KK_2.ztq"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OutputName, ::testing::ValuesIn(kNameCases),
                         [](const auto& param) { return std::string(param.param.title); });

// The longest name the folder takes; its hidden temporary must still fit.
TEST_F(RunFixture, LongestOutputName) {
  const std::string base(NameMax(folder.Path()) - std::string("_updated_KK_1.ztq").size(), 'h');
  const fs::path input = folder / (base + ".ztq");
  WriteBytes(input, "x\n");

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(host.outputNames, std::vector<std::string>{base + "_updated_KK_1.ztq"});
  EXPECT_EQ(ReadBytes(folder / (base + "_updated_KK_1.ztq")), "x\r\n");
  EXPECT_EQ(Entries(folder.Path()).size(), 2u);
}

// Files that appear under the chosen names while the run goes on (here right
// after the name is chosen) are left alone.
class NameTakenDuringRun : public RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NameTakenDuringRun, PublishesUnderNextNumber) {
  const int taken = GetParam();
  const auto numbered = [](int n) { return "house_updated_KK_" + std::to_string(n) + ".ztq"; };
  const fs::path input = folder / "house.ztq";
  WriteBytes(input, "<stones>\n"
                    R"(<translation m41="0.96"/>)"
                    "\n");
  bool chosen = false;
  host.onOutputName = [&] {
    if (std::exchange(chosen, true)) return;
    for (int n = 1; n <= taken; ++n) WriteBytes(folder / numbered(n), "mine");
  };

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(host.outputNames, (std::vector<std::string>{numbered(1), numbered(taken + 1)}));
  EXPECT_EQ(ReadBytes(folder / numbered(taken + 1)), "<stones>\r\n"
                                                     R"(<translation m41="1"/>)"
                                                     "\r\n");
  for (int n = 1; n <= taken; ++n) EXPECT_EQ(ReadBytes(folder / numbered(n)), "mine");
  EXPECT_EQ(Entries(folder.Path()).size(), static_cast<size_t>(taken) + 2);
  EXPECT_EQ(host.log.back(), "Lines processed: 1");
}

INSTANTIATE_TEST_SUITE_P(Taken, NameTakenDuringRun, ::testing::Values(1, 2));

// A folder that appears under the chosen name is left alone as a file would be.
TEST_F(RunFixture, FolderTakesTheNameDuringTheRun) {
  const fs::path input = folder / "house.ztq";
  WriteBytes(input, "x\n");
  host.onOutputName = [&] {
    if (host.outputNames.size() == 1) fs::create_directory(folder / "house_updated_KK_1.ztq");
  };

  ASSERT_EQ(Fix(input), "");

  EXPECT_EQ(host.outputNames,
            (std::vector<std::string>{"house_updated_KK_1.ztq", "house_updated_KK_2.ztq"}));
  EXPECT_TRUE(fs::is_empty(folder / "house_updated_KK_1.ztq"));
  EXPECT_EQ(ReadBytes(folder / "house_updated_KK_2.ztq"), "x\r\n");
  EXPECT_EQ(Entries(folder.Path()).size(), 3u);
}

// A folder part that cannot be looked up takes no number: the run fails on
// it instead of trying numbers for ever.
TEST_F(RunFixture, FolderThatLoopsFailsTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "links need a privilege on Windows";
#endif
  fs::create_directory_symlink("loop", folder / "loop");
  const fs::path input = folder / "loop" / "house.ztq";

  EXPECT_EQ(Fix(input), "I/O error " + std::to_string(ELOOP) + ": " + std::strerror(ELOOP));
  EXPECT_EQ(host.outputNames, std::vector<std::string>{"house_updated_KK_1.ztq"});
}

// Names without an extension keep all they have, so that the outputs of
// "plan", "house" and ".hidden" stay apart.
TEST(BaseName, UpToTheLastFullStopAfterTheFirstCharacter) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"house.ztq", u"house"}, {u"a.b.ztq", u"a.b"}, {u".hidden.ztq", u".hidden"},
      {u"plan.", u"plan"},      {u".a.b", u".a"},     {u"plan", u"plan"},
      {u".hidden", u".hidden"}, {u"", u""},
  };
  for (const auto& [name, base] : cases) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(BaseName(name), base);
  }
}

} // namespace
} // namespace vorlo::test
