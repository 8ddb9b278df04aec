// Files given together stop at the first that fails; the window's log names
// each of the rest as not run, as it names the files it opens.
#include "ControlId.h"
#include "MainWindow.h"
#include "TestFiles.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <string>
#include <vector>

namespace {

class NotRun : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }

  vorlo::test::TempFolder folder_;
};

TEST_F(NotRun, FilesAfterAFailedOneAreNamedInTheLog) {
  const std::wstring missing = (folder_ / "nothere.ztq").wstring();
  const std::wstring small = (folder_ / "small.ztq").wstring();
  vorlo::test::WriteBytes(small, "<scene>\r\n</scene>\r\n");
  vorlo::MainWindow form;
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  vorlo::test::ModalAnswer report(form.Handle(),
                                  [](HWND box) { vorlo::test::PressButton(box, IDOK); });
  form.OpenFiles({missing, small});
  HWND button = GetDlgItem(form.Handle(), vorlo::kOpenButton);
  ASSERT_TRUE(vorlo::test::PumpUntil(form.Handle(), [&] {
    return report.Answered() && vorlo::test::Text(button) == L"Open ZTQ File...";
  }));
  EXPECT_EQ(vorlo::test::Text(GetDlgItem(form.Handle(), vorlo::kLogView)),
            L"Opened: " + missing + L"\r\nNot run: " + small + L"\r\n");
  EXPECT_EQ(vorlo::test::Entries(folder_.Path()), std::vector<std::string>{"small.ztq"});
}

} // namespace
