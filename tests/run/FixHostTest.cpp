// A host that takes log lines only one by one still gets every line of a
// text handed at once, the last one with or without its LF.
#include "RunFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlo::test {
namespace {

struct Split {
  std::string text;
  std::vector<std::string> lines;
};

class AppendLogLines : public ::testing::TestWithParam<Split> {};

TEST_P(AppendLogLines, HandsEachLine) {
  RecordingHost host;
  host.AppendLogLines(GetParam().text);
  EXPECT_EQ(host.log, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, AppendLogLines,
                         ::testing::Values(Split{"", {}}, Split{"a\n", {"a"}},
                                           Split{"a\nbc\n", {"a", "bc"}},
                                           Split{"a\nbc", {"a", "bc"}}, Split{"last", {"last"}},
                                           Split{"\n\n", {"", ""}},
                                           Split{"a\n\nb", {"a", "", "b"}}));

} // namespace
} // namespace vorlo::test
