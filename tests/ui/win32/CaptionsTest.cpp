// The window's captions show whole at the screen's scale, in the fonts the
// system gives: what a label or the mode group paints holds all the ink its
// caption has when it is given all the room it could want.
#include "ControlId.h"
#include "GdiObject.h"
#include "MainWindow.h"
#include "TextWidths.h"
#include "WideText.h"
#include "WindowDriver.h"
#include "core/WindowLook.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

// The dark pixels control paints of itself: its caption's letters, not the
// light background nor the group's grey frame.
int InkOf(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  const vorlo::WindowDc screen(control);
  const vorlo::UniqueBitmap picture(
      CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
  const vorlo::MemoryDc dc(screen.Get());
  const vorlo::SelectedObject selected(dc.Get(), picture.Get());
  // A group box paints only its frame and caption over what is there.
  FillRect(dc.Get(), &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SendMessageW(control, WM_PRINTCLIENT, WPARAM(dc.Get()), PRF_CLIENT | PRF_ERASEBKGND);
  int ink = 0;
  for (int x = 0; x < client.right; ++x) {
    for (int y = 0; y < client.bottom; ++y) {
      const COLORREF pixel = GetPixel(dc.Get(), x, y);
      if (GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100) ++ink;
    }
  }
  return ink;
}

TEST(WindowCaptions, ShowWholeAtTheScreensScale) {
  vorlo::MainWindow form;
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  vorlo::test::Pump(form.Handle());
  for (int id : {vorlo::kInputNameLabel, vorlo::kOutputNameLabel, vorlo::kModeGroup}) {
    HWND control = GetDlgItem(form.Handle(), id);
    const RECT place = vorlo::test::PlaceInParent(control);
    const int shown = InkOf(control);
    // Far wider to the left: the caption keeps its place at the left edge.
    constexpr int kRoom = 300;
    SetWindowPos(control, nullptr, place.left - kRoom, place.top, place.right - place.left + kRoom,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const int whole = InkOf(control);
    EXPECT_GT(whole, 0) << id;
    EXPECT_EQ(shown, whole) << id << ": " << testing::PrintToString(vorlo::test::Text(control));
  }
}

// A group box cuts its caption at the width the system measures, however wide
// the box: the form's font must draw every caption no wider than that.
TEST(WindowCaptions, DrawAsWideAsMeasured) {
  vorlo::MainWindow form;
  HWND button = GetDlgItem(form.Handle(), vorlo::kOpenButton);
  const auto font = HFONT(SendMessageW(button, WM_GETFONT, 0, 0));
  std::vector<std::string_view> captions = {vorlo::kLook.inputNameLabel,
                                            vorlo::kLook.outputNameLabel, vorlo::kLook.openCaption,
                                            vorlo::kLook.cancelCaption, vorlo::kLook.modeGroup};
  captions.insert(captions.end(), vorlo::kLook.modeItems.begin(), vorlo::kLook.modeItems.end());
  for (std::string_view caption : captions) {
    const vorlo::TextWidths widths = vorlo::WidthsOf(button, font, vorlo::WideFromUtf8(caption));
    EXPECT_EQ(widths.drawn, widths.measured) << caption;
  }
}

} // namespace
