// The window's rules over the engine's own run, on real files in a temporary
// folder: what the window shows is what the run did.
#include "FakeView.h"
#include "TestFiles.h"
#include "base/Utf8.h"
#include "core/WindowCore.h"

#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

// Five lines, one of them a translation: the totals that LogOf writes out are those of this text,
// so a change here needs one there.
const std::string kInput = "<scene>\r\n"
                           "<stones>\r\n"
                           "<stone id=\"1\"><translation m41=\"0.96\" m42=\"0.29\"/></stone>\r\n"
                           "</stones>\r\n"
                           "</scene>\r\n";

class WindowCoreRunTest : public testing::Test {
protected:
  TempFolder folder;
  FakeView view;
  FakeDispatcher dispatcher;
  // Declared last, so it is destroyed first, while the view and dispatcher it refers to and the
  // folder its runs use still exist.
  WindowCore core{view, dispatcher, EngineFixRun(), u"Vorlofix"};

  std::u16string PathOf(const std::string& name) const {
    return FromUtf8((folder / name).string());
  }
  std::string LogOf(const std::string& name, const std::string& values) const {
    return "Opened: " + (folder / name).string() + "\nFound: 3\n" + values +
           "Work done. \nTotal lines: 5\nLines processed: 1\n";
  }
};

TEST_F(WindowCoreRunTest, RunsTakeTheNextNumberAndTheLogShowsTheLastOnly) {
  WriteBytes(folder / "house.ztq", kInput);
  // One answer for each click, since the fake view drops an answer once given.
  view.answers = {PathOf("house.ztq"), PathOf("house.ztq")};
  core.OpenClicked();
  // The first run has to end before the second click, because a click during a run cancels it
  // instead of opening a file.
  ASSERT_TRUE(dispatcher.DeliverUntilIdle(core));
  core.OpenClicked();
  ASSERT_TRUE(dispatcher.DeliverUntilIdle(core));

  EXPECT_EQ(view.inputName, "house.ztq");
  EXPECT_EQ(view.outputName, "house_updated_KK_2.ztq");
  // Both runs log the same text, so a log that was not cleared between them would hold it twice.
  EXPECT_EQ(view.log, LogOf("house.ztq", "  Value: m41, Original: 0.96, Updated: 1\n"
                                         "  Value: m42, Original: 0.29, Updated: 0.2\n"));
  ASSERT_TRUE(core.LastCounts());
  EXPECT_EQ(core.LastCounts()->translationLines, 1);
  // The second run left the first one's output in place and moved on from 1 to 2.
  EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"house.ztq", "house_updated_KK_1.ztq",
                                                              "house_updated_KK_2.ztq"}));
  EXPECT_EQ(ReadBytes(folder / "house.ztq"), kInput);
  EXPECT_TRUE(view.reports.empty());
}

// The file after it is not run, and the log says so.
TEST_F(WindowCoreRunTest, AMissingFileIsReportedAsAValue) {
  WriteBytes(folder / "house.ztq", kInput);
  core.FilesGiven({PathOf("absent.ztq"), PathOf("house.ztq")});
  ASSERT_TRUE(dispatcher.DeliverUntilIdle(core));
  ASSERT_EQ(view.reports.size(), 1u);
  EXPECT_EQ(view.reports[0], (ErrorReport{u"Vorlofix", u"The specified file was not found."}));
  EXPECT_EQ(view.log, "Opened: " + (folder / "absent.ztq").string() +
                          "\nNot run: " + (folder / "house.ztq").string() + "\n");
  // The output name is shown although the run failed, but the folder listing below proves that no
  // such file was made.
  EXPECT_EQ(view.outputName, "absent_updated_KK_1.ztq");
  EXPECT_FALSE(core.LastCounts());
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"house.ztq"});
}

} // namespace
} // namespace vorlo::test
