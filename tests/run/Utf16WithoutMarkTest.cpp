// UTF-16 text without a byte-order mark is refused by the NULs of its start
// whatever its characters put beside an LF, or as before by LFs that all
// have a NUL on the same side; one-byte text with a few NULs is copied. The
// same in order and in chunks.
#include "RunFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace vorlo::test {
namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;

const std::string kUtf16 = "The file is UTF-16 text and cannot be read as a ZTQ file";

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

template <class Char>
std::basic_string<Char> Repeated(std::basic_string_view<Char> text, size_t times) {
  std::basic_string<Char> all;
  for (size_t i = 0; i < times; ++i) all += text;
  return all;
}

// About 9 MB of mark-up, the characters given at its end.
std::u16string LargeMarkUp(std::u16string_view end) {
  return u"<ztq>\n" +
         Repeated(std::u16string_view(u"<stone id=\"12\" kind=\"flat\"/>\n"), 155'000) + u"<name>" +
         std::u16string(end) + u"</name>\n</ztq>\n";
}

// size bytes of one-byte text ending in an LF, with a NUL at each offset
// given.
std::string WithNuls(size_t size, std::initializer_list<size_t> nuls) {
  std::string bytes(size - 1, 'x');
  for (const size_t at : nuls) bytes[at] = '\0';
  return bytes + "\n";
}

// The bytes are made when the row runs: every test process lists all rows,
// and the large ones would cost each of them seconds under the sanitizers.
struct Utf16Case {
  const char* title;
  std::string (*bytes)();
  bool refused;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
  *os << c.title;
}

class Utf16WithoutMark : public RunFixture, public ::testing::WithParamInterface<Utf16Case> {};

// Every row has no CR, no 0x1A and no stones section: a copy only turns each
// LF into CR LF.
TEST_P(Utf16WithoutMark, RefusedOrCopiedInOrderAndInChunks) {
  const Utf16Case& c = GetParam();
  const std::string bytes = c.bytes();
  const fs::path input = folder / "house.ztq";
  const fs::path output = folder / "house_updated_KK_1.ztq";
  WriteBytes(input, bytes);
  std::string copy;
  if (!c.refused) {
    for (const char byte : bytes) copy += byte == '\n' ? "\r\n"s : std::string(1, byte);
  }

  // In order; in chunks of a sixteenth of the file; in the engine's own
  // chunks, which files of 4 MiB and more are cut into where the system's
  // code page lets lines be worked on as bytes.
  const RunSetup sixteenths{.chunkSize = std::max<size_t>(1, bytes.size() / 16)};
  for (const auto& [jobs, setup] :
       {std::pair{1u, RunSetup{}}, std::pair{2u, sixteenths}, std::pair{2u, RunSetup{}}}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs) + ", chunks of " + std::to_string(setup.chunkSize));
    EXPECT_EQ(Fix(input, {.jobs = jobs}, setup), c.refused ? kUtf16 : "");
    ASSERT_EQ(fs::exists(output), !c.refused);
    if (!c.refused) {
      EXPECT_TRUE(ReadBytes(output) == copy) << "the output is not the copy";
      fs::remove(output);
    }
  }
}

const std::u16string kCjk = u"<ztq>\n<name>\u4EE5\u4E0A</name>\n</ztq>\n";
const std::u16string kCyrillic = u"<ztq>\n<city>\u040A\u0443\u0458\u043E\u0440\u043A "
                                 u"\u040A\u040A</city>\n</ztq>\n";
const std::u16string kGurmukhi = u"<ztq>\n<name>\u0A2A\u0A70\u0A1C\u0A3E\u0A2C\u0A40</name>\n"
                                 u"<name>\u0A0A\u0A0A</name>\n</ztq>\n";
const std::u16string kNoLineFeed = u"<ztq><name>abc</name></ztq>";

const Utf16Case kCases[] = {
    // An LF byte with other bytes on both sides: U+4E0A after a CJK
    // character, U+040A after a Cyrillic one, U+0Axx.
    {"CjkLittleEndian", [] { return Utf16(kCjk, false); }, true},
    {"CjkBigEndian", [] { return Utf16(kCjk, true); }, true},
    {"CyrillicLittleEndian", [] { return Utf16(kCyrillic, false); }, true},
    {"CyrillicBigEndian", [] { return Utf16(kCyrillic, true); }, true},
    {"GurmukhiLittleEndian", [] { return Utf16(kGurmukhi, false); }, true},
    {"GurmukhiBigEndian", [] { return Utf16(kGurmukhi, true); }, true},
    {"NoLineFeedLittleEndian", [] { return Utf16(kNoLineFeed, false); }, true},
    {"NoLineFeedBigEndian", [] { return Utf16(kNoLineFeed, true); }, true},
    // Only the text's last line shows an LF byte without a NUL beside it.
    {"LargeCjkAtTheEnd", [] { return Utf16(LargeMarkUp(u"\u4EE5\u4E0A"), false); }, true},
    // A start without NULs, then text whose every LF has a NUL after it.
    {"LargeUtf16AfterOneByteStart",
     [] { return std::string(5000, 'x') + Utf16(LargeMarkUp(u"abc"), false); }, true},
    // Four NULs among the sixteen bytes at odd offsets, and among seventeen.
    {"NulOneInFour",
     [] {
       return WithNuls(32, {1, 9, 17, 25});
     },
     true},
    {"NulFewerThanOneInFour",
     [] {
       return WithNuls(34, {1, 9, 17, 25});
     },
     false},
    {"OneNul", [] { return "<ztq>\n<name>a\0b</name>\n</ztq>\n"s; }, false},
    {"ThreeNuls", [] { return "\0a\0b\0c\n"s; }, false},
    {"FewNulsInTheStart",
     [] {
       return WithNuls(4096, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500});
     },
     false},
    {"NulsBesideSomeLineFeeds",
     [] { return "<ztq>\n<a>1</a>\0\n<b>2</b>\n\0<c>3</c>\n\0</ztq>\n"s; }, false},
    {"NulsOnlyPastTheStart",
     [] { return std::string(5000, 'x') + "\n" + std::string(3000, '\0') + "\n"; }, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Utf16WithoutMark, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.title); });

} // namespace
} // namespace vorlo::test
