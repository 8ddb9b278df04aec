// The window's rules against a fake view and a scripted run: which files run
// when and in which mode, cancel, close, progress and error reports.
#include "core/WindowCore.h"

#include "FakeView.h"
#include "ScriptedRun.h"

#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

using Calls = std::vector<std::string>;

class WindowCoreTest : public testing::Test {
protected:
  FakeView view;
  FakeDispatcher dispatcher;
  ScriptedRun run;
  WindowCore core{view, dispatcher, run.Function(), u"Vorlofix"};

  // Runs held in tests end with the test even when a check failed on the way.
  ~WindowCoreTest() override { run.Release(); }

  bool Finish() { return dispatcher.DeliverUntilIdle(core); }
};

TEST_F(WindowCoreTest, AFileGivenRunsWithTheNamesAndLogShown) {
  run.Plan({.lines = {"Opened: /a/house.ztq", "Work done. "}});
  core.FilesGiven({u"/a/house.ztq"});
  EXPECT_TRUE(core.Running());
  EXPECT_EQ(view.button, "Cancel");
  ASSERT_TRUE(Finish());
  EXPECT_EQ(view.calls, (Calls{"clear", "button Cancel", "timer 500", "button Open ZTQ File..."}));
  EXPECT_EQ(view.log, "Opened: /a/house.ztq\nWork done. \n");
  EXPECT_EQ(view.inputName, "house.ztq");
  EXPECT_EQ(view.outputName, "house.ztq.out");
  EXPECT_EQ(run.Started(), Calls{"/a/house.ztq KK"});
  ASSERT_TRUE(core.LastCounts());
  EXPECT_EQ(core.LastCounts()->lines, 2);
  EXPECT_FALSE(view.timerRunning);
  EXPECT_TRUE(view.reports.empty());
}

// Files given together run one after another into one log; how the first
// ends decides whether the rest run, and the log names those that did not.
struct QueueCase {
  const char* name;
  RunPlan::End firstEnd;
  bool cancelFirst;
  Calls started;
  std::string log;
  size_t reports;
};

class WindowQueueTest : public WindowCoreTest, public testing::WithParamInterface<QueueCase> {};

TEST_P(WindowQueueTest, EndOfTheFirstDecidesTheRest) {
  const QueueCase& test = GetParam();
  run.Plan({.lines = {"one"},
            .holdAfter = 1,
            .end = test.firstEnd,
            .errorMessage = u"The system cannot find the file specified"});
  run.Plan({.lines = {"two"}});
  run.Plan({.lines = {"three"}});
  core.FilesGiven({u"/a/1.ztq", u"/a/2.ztq", u"/a/3.ztq"});
  ASSERT_TRUE(run.Held());
  if (test.cancelFirst) core.CancelRequested();
  run.Release();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(run.Started(), test.started);
  EXPECT_EQ(view.log, test.log);
  ASSERT_EQ(view.reports.size(), test.reports);
  if (test.reports > 0) {
    EXPECT_EQ(view.reports[0],
              (ErrorReport{u"Vorlofix", u"The system cannot find the file specified."}));
  }
  EXPECT_EQ(view.button, "Open ZTQ File...");
  EXPECT_EQ(core.LastCounts().has_value(), !test.cancelFirst && test.reports == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WindowQueueTest,
    testing::Values(
        QueueCase{"allRun",
                  RunPlan::End::Counts,
                  false,
                  {"/a/1.ztq KK", "/a/2.ztq KK", "/a/3.ztq KK"},
                  "one\ntwo\nthree\n",
                  0},
        QueueCase{"errorDropsTheRest",
                  RunPlan::End::Error,
                  false,
                  {"/a/1.ztq KK"},
                  "one\nNot run: /a/2.ztq\nNot run: /a/3.ztq\n",
                  1},
        QueueCase{"cancelDropsTheRest",
                  RunPlan::End::Counts,
                  true,
                  {"/a/1.ztq KK"},
                  "one\nCancelled: nothing was written.\nNot run: /a/2.ztq\nNot run: /a/3.ztq\n",
                  0}),
    [](const testing::TestParamInfo<QueueCase>& param) { return std::string(param.param.name); });

TEST_F(WindowCoreTest, ModeIsTakenWhenAFileStarts) {
  run.Plan({.lines = {"one"}, .holdAfter = 1});
  core.FilesGiven({u"/a/1.ztq", u"/a/2.ztq"});
  ASSERT_TRUE(run.Held());
  core.ModeChosen(1);
  run.Release();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(run.Started(), (Calls{"/a/1.ztq KK", "/a/2.ztq GK"}));
  // Held for the runs after, until chosen again; past the table is the last.
  core.FilesGiven({u"/a/3.ztq"});
  ASSERT_TRUE(Finish());
  core.ModeChosen(0);
  core.FilesGiven({u"/a/4.ztq"});
  ASSERT_TRUE(Finish());
  core.ModeChosen(7);
  core.FilesGiven({u"/a/5.ztq"});
  ASSERT_TRUE(Finish());
  EXPECT_EQ(run.Started(),
            (Calls{"/a/1.ztq KK", "/a/2.ztq GK", "/a/3.ztq GK", "/a/4.ztq KK", "/a/5.ztq GK"}));
}

TEST_F(WindowCoreTest, OpenClearsTheLogBeforeTheDialogAndRunsTheChoice) {
  run.Plan({.lines = {"first"}});
  core.FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(Finish());
  view.calls.clear();

  // A cancelled dialog leaves the log empty and runs nothing.
  core.OpenClicked();
  EXPECT_EQ(view.calls, (Calls{"clear", "ask"}));
  EXPECT_EQ(view.log, "");
  EXPECT_FALSE(core.Running());
  EXPECT_FALSE(core.LastCounts());

  view.answers.push_back(u"/b/house.ztq");
  run.Plan({.lines = {"second"}});
  core.OpenClicked();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(view.log, "second\n");
  EXPECT_EQ(run.Started(), (Calls{"/a/1.ztq KK", "/b/house.ztq KK"}));
}

TEST_F(WindowCoreTest, OpenDuringARunCancelsWithoutADialog) {
  run.Plan({.lines = {"one"}, .holdAfter = 1});
  core.FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(run.Held());
  core.OpenClicked();
  core.FilesGiven({u"/a/2.ztq"}); // ignored while the run goes
  ASSERT_TRUE(Finish());
  EXPECT_EQ(view.calls, (Calls{"clear", "button Cancel", "timer 500", "button Open ZTQ File..."}));
  EXPECT_EQ(view.log, "one\nCancelled: nothing was written.\n");
  EXPECT_EQ(run.Started(), Calls{"/a/1.ztq KK"});
}

TEST_F(WindowCoreTest, CloseWaitsForTheRunAndShowsNoReport) {
  EXPECT_TRUE(core.CloseRequested());
  run.Plan({.lines = {"one"}, .holdAfter = 1, .end = RunPlan::End::Error});
  core.FilesGiven({u"/a/1.ztq", u"/a/2.ztq"});
  ASSERT_TRUE(run.Held());
  EXPECT_FALSE(core.CloseRequested());
  EXPECT_FALSE(view.closed);
  ASSERT_TRUE(Finish()); // the stop ends the held run as cancelled
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(view.reports.empty());
  EXPECT_EQ(run.Started(), Calls{"/a/1.ztq KK"});
}

// A face that cannot go back to its event loop (the session ends) has a run
// going cancelled and its end awaited there, whether it holds or waits for
// its log to be taken; the view closes and no later file runs.
// The plan is made when the row runs: every test process lists all rows, and
// a long log would cost each of them seconds under the sanitizers.
struct EndRunAndCloseCase {
  const char* name;
  RunPlan (*plan)();
};

class EndRunAndCloseTest : public WindowCoreTest,
                           public testing::WithParamInterface<EndRunAndCloseCase> {};

TEST_P(EndRunAndCloseTest, CancelsTheRunAndClosesWhenItEnded) {
  const RunPlan plan = GetParam().plan();
  run.Plan(plan);
  core.FilesGiven({u"/a/1.ztq", u"/a/2.ztq"});
  if (plan.holdAfter.has_value()) {
    ASSERT_TRUE(run.Held());
  }
  core.EndRunAndClose();
  EXPECT_FALSE(core.Running());
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(view.log.ends_with("Cancelled: nothing was written.\n"));
  EXPECT_TRUE(view.reports.empty());
  EXPECT_EQ(run.Started(), Calls{"/a/1.ztq KK"});
}

RunPlan HeldAfterOneLine() {
  return {.lines = {"one"}, .holdAfter = 1, .end = RunPlan::End::Error};
}

RunPlan LongLog() {
  RunPlan plan;
  for (int i = 0; i < 600'000; ++i)
    plan.lines.push_back("  Value: m41, Updated: " + std::to_string(i));
  return plan;
}

INSTANTIATE_TEST_SUITE_P(Window, EndRunAndCloseTest,
                         testing::Values(EndRunAndCloseCase{"Held", HeldAfterOneLine},
                                         EndRunAndCloseCase{"LogNotTaken", LongLog}),
                         [](const testing::TestParamInfo<EndRunAndCloseCase>& row) {
                           return std::string(row.param.name);
                         });

// At rest nothing needs the window's attention before the session ends.
TEST_F(WindowCoreTest, EndRunAndCloseAtRestDoesNothing) {
  core.EndRunAndClose();
  EXPECT_FALSE(view.closed);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(WindowCoreTest, AFailureOfTheProgramIsReportedAndTheWindowGoesOn) {
  run.Plan({.end = RunPlan::End::OutOfMemory});
  core.FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(Finish());
  ASSERT_EQ(view.reports.size(), 1u);
  EXPECT_EQ(view.reports[0], (ErrorReport{u"Vorlofix", u"std::bad_alloc."}));
  run.Plan({.lines = {"again"}});
  core.FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(Finish());
  EXPECT_EQ(view.log, "again\n");
}

// Nothing for the first half second; then how much of the input was read.
struct ProgressCase {
  const char* name;
  uint64_t total;
  bool unknown;
  bool timerFires;
  ProgressShown whileHeld;
};

class WindowProgressTest : public WindowCoreTest,
                           public testing::WithParamInterface<ProgressCase> {};

TEST_P(WindowProgressTest, ShowsOnlyAfterTheDelay) {
  const ProgressCase& test = GetParam();
  run.Plan({.lines = {"1", "2", "3"},
            .progressTotal = test.total,
            .progressUnknown = test.unknown,
            .holdAfter = 3});
  core.FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(run.Held());
  ASSERT_TRUE(dispatcher.Deliver(core));
  EXPECT_EQ(view.progress, ProgressShown{});
  if (test.timerFires) core.TimerFired();
  EXPECT_EQ(view.progress, test.whileHeld);
  run.Release();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(view.progress, ProgressShown{});
  core.TimerFired(); // late: nothing runs any more
  EXPECT_EQ(view.progress, ProgressShown{});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowProgressTest,
    testing::Values(ProgressCase{"shortRun", 8, false, false, {}},
                    ProgressCase{"fraction", 8, false, true, {true, false, 375}},
                    ProgressCase{"allRead", 3, false, true, {true, false, 1000}},
                    ProgressCase{"sizeUnknown", 0, true, true, {true, true, 0}},
                    ProgressCase{"noProgressYet", 0, false, true, {true, false, 0}}),
    [](const testing::TestParamInfo<ProgressCase>& param) {
      return std::string(param.param.name);
    });

// However much a run logs, the window is woken once at a time, takes the log
// in bounded pieces and gets every line in order.
TEST_F(WindowCoreTest, ALongLogComesInBoundedPiecesAndWholly) {
  RunPlan plan;
  std::string expected;
  for (int i = 0; i < 600'000; ++i) {
    plan.lines.push_back("  Value: m41, Original: 0.96, Updated: " + std::to_string(i));
    expected += plan.lines.back() + '\n';
  }
  run.Plan(std::move(plan));
  core.FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(Finish());
  EXPECT_EQ(view.log, expected);
  for (const size_t size : view.appendSizes) EXPECT_LE(size, (2u << 20) + (64u << 10));
}

TEST_F(WindowCoreTest, GoingAwayStopsAHeldRun) {
  auto local = std::make_unique<WindowCore>(view, dispatcher, run.Function(), u"Vorlofix");
  run.Plan({.lines = {"one"}, .holdAfter = 1});
  local->FilesGiven({u"/a/1.ztq"});
  ASSERT_TRUE(run.Held());
  local.reset(); // returns once the run's thread ended
  EXPECT_FALSE(view.closed);
}

} // namespace
} // namespace vorlo::test
