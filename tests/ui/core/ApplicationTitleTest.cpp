// The error report's caption comes from the executable's name.
#include "core/ApplicationTitle.h"

#include <gtest/gtest.h>

namespace vorlo {
namespace {

struct TitleCase {
  const char* name;
  std::u16string path;
  std::u16string title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheFileNameCutAndLowered) {
  EXPECT_EQ(ApplicationTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitleTest,
    testing::Values(TitleCase{"installed", u"/usr/bin/VorloFix", u"Vorlofix"},
                    TitleCase{"windows", u"C:\\Programs\\VorloFix.exe", u"Vorlofix"},
                    TitleCase{"slashes", u"C:/Programs/VorloFix.exe", u"Vorlofix"},
                    // Cut at the first full stop, not at the extension.
                    TitleCase{"stops", u"/opt/VORLO.FIX.exe", u"Vorlo"},
                    // The first character keeps its case, whichever it is.
                    TitleCase{"lowerFirst", u"/opt/vorloFix", u"vorlofix"},
                    TitleCase{"single", u"/opt/X.exe", u"X"},
                    TitleCase{"leadingStop", u"/opt/.VorloFix", u""},
                    TitleCase{"latin1", u"/opt/ÄRGER.bin", u"Ärger"},
                    TitleCase{"latinExtended", u"/opt/ŁÓDŹ", u"Łódź"},
                    TitleCase{"greek", u"/opt/ΑΒΓ", u"Αβγ"},
                    TitleCase{"cyrillic", u"/opt/ЁЖИК", u"Ёжик"},
                    TitleCase{"noFolder", u"VorloFix.exe", u"Vorlofix"}),
    [](const testing::TestParamInfo<TitleCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vorlo
