// An input written to while the run reads it: the run fails rather than
// write a copy of a file that never was, in order and in chunks alike; a new
// name for the file is no change.
#include "RunFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

const std::string kTranslation = R"(<translation m41="0.96" m42="0.29" m43="-0.34"/>)";

enum class Change { Truncated, Appended, RewrittenInPlace, RewrittenTimePutBack, Renamed };

struct ChangeCase {
  const char* title;
  Change change;
  bool inChunks;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.title;
}

class ChangedInput : public RunFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
  // Over three of the line reader's blocks, so that a run in order is still
  // reading when the file changes.
  static std::string Text() {
    std::string text = "<stones>\r\n";
    while (text.size() < 400'000) text += kTranslation + "\r\n";
    return text;
  }

  void Make(Change change) {
    switch (change) {
    case Change::Truncated:
      fs::resize_file(input_, 100'000);
      break;
    case Change::Appended:
      std::ofstream(input_, std::ios::binary | std::ios::app) << kTranslation << "\r\n";
      break;
    case Change::RewrittenInPlace: {
      // The same byte again: only the time of the last write tells.
      std::fstream file(input_, std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(0);
      file.put('<');
      break;
    }
    case Change::RewrittenTimePutBack: {
      // Other bytes of the same size, and the time of the last write put back
      // as `touch -r` does: only the time of the last status change tells.
      const fs::file_time_type written = fs::last_write_time(input_);
      {
        std::fstream file(input_, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(Text().size() - kTranslation.size() - 2));
        file << R"(<translation m41="0.87" m42="0.29" m43="-0.34"/>)";
      }
      fs::last_write_time(input_, written);
      break;
    }
    case Change::Renamed:
      fs::rename(input_, folder / "moved.ztq");
      break;
    }
  }

  fs::path input_ = folder / "house.ztq";
};

TEST_P(ChangedInput, FailsTheRunAndLeavesNothing) {
  const ChangeCase& c = GetParam();
#ifdef _WIN32
  if (c.change != Change::Renamed) GTEST_SKIP() << "Windows keeps writers out of an open input";
#endif
  WriteBytes(input_, Text());
  // Long before the run, so that a write during it shows in the time even
  // where the clock ticks coarsely.
  fs::last_write_time(input_, fs::last_write_time(input_) - std::chrono::hours(2));
  WaitForLaterChangeTime(input_);
  bool changed = false;
  host.onLog = [&](const std::string& line) {
    if (line == "Found: 20" && !changed) {
      changed = true;
      Make(c.change);
    }
  };

  const std::string message =
      Fix(input_, {.jobs = c.inChunks ? 2u : 1u}, {.chunkSize = c.inChunks ? 4096u : 0u});

  ASSERT_TRUE(changed);
  if (c.change == Change::Renamed) {
    EXPECT_EQ(message, "");
    std::string fixed = Text();
    for (size_t at = fixed.find(kTranslation); at != fixed.npos;
         at = fixed.find(kTranslation, at + 1)) {
      fixed.replace(at, kTranslation.size(), R"(<translation m41="1" m42="0.2" m43="-0.3"/>)");
    }
    EXPECT_EQ(ReadBytes(folder / "house_updated_KK_1.ztq"), fixed);
  } else {
    EXPECT_EQ(message, "The file changed while it was being read");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedInput,
    ::testing::Values(
        ChangeCase{"TruncatedInOrder", Change::Truncated, false},
        ChangeCase{"TruncatedInChunks", Change::Truncated, true},
        ChangeCase{"AppendedInOrder", Change::Appended, false},
        ChangeCase{"AppendedInChunks", Change::Appended, true},
        ChangeCase{"RewrittenInPlaceInOrder", Change::RewrittenInPlace, false},
        ChangeCase{"RewrittenInPlaceInChunks", Change::RewrittenInPlace, true},
        ChangeCase{"RewrittenTimePutBackInOrder", Change::RewrittenTimePutBack, false},
        ChangeCase{"RewrittenTimePutBackInChunks", Change::RewrittenTimePutBack, true},
        ChangeCase{"RenamedInOrder", Change::Renamed, false},
        ChangeCase{"RenamedInChunks", Change::Renamed, true}),
    [](const auto& param) { return std::string(param.param.title); });

} // namespace
} // namespace vorlo::test
