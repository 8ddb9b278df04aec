// The window's look as every face shows it: the texts a user reads, the
// colour and faces, and an item for each mode.
#include "core/WindowLook.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace vorlo {
namespace {

struct TextCase {
  const char* name;
  std::string_view WindowLook::*text;
  std::string_view expected;
};

class WindowLookText : public testing::TestWithParam<TextCase> {};

TEST_P(WindowLookText, IsTheProgramsOwn) {
  EXPECT_EQ(kLook.*GetParam().text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Look, WindowLookText,
    testing::Values(TextCase{"caption", &WindowLook::caption, "Vorlo ZTQ File fixer. v.1.2"},
                    TextCase{"formFace", &WindowLook::formFace, "Tahoma"},
                    TextCase{"logFace", &WindowLook::logFace, "Consolas"},
                    TextCase{"inputNameLabel", &WindowLook::inputNameLabel, "Input Filename:"},
                    TextCase{"outputNameLabel", &WindowLook::outputNameLabel, "Output Filename:"},
                    TextCase{"openCaption", &WindowLook::openCaption, "Open ZTQ File..."},
                    TextCase{"cancelCaption", &WindowLook::cancelCaption, "Cancel"},
                    TextCase{"modeGroup", &WindowLook::modeGroup, "Mode Selector"}),
    [](const testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

TEST(WindowLook, BackgroundIsTheFormsColour) {
  EXPECT_EQ(kLook.background, (Colour{239, 239, 211}));
}

// A mode added to kModes shows in every face with no edit of its own.
TEST(WindowLook, AnItemForEachModeCaptionedWithItsTag) {
  ASSERT_EQ(kLook.modeItems.size(), kModes.size());
  for (size_t i = 0; i < kModes.size(); ++i) EXPECT_EQ(kLook.modeItems[i], kModes[i].tag) << i;
  EXPECT_EQ(kLook.modeItems.front(), "KK");
}

} // namespace
} // namespace vorlo
