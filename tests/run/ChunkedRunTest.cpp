// The run in chunks on worker threads against the run in order, on files and
// chunk sizes that put chunk edges everywhere: inside stones sections, right
// before and after the tags, between CR and LF, at a 0x1A, inside lines
// longer than a chunk, before, at and after failing lines. Both runs must
// give the same output bytes, log, counts and error.
#include "RunFixture.h"
#include "TextSource.h"
#ifndef _WIN32
#include "ScopedLimit.h"
#endif
#include "base/Windows1252.h"
#include "run/chunks/ChunkedCopy.h"
#include "run/lines/LineCopy.h"
#include "run/lines/LineReader.h"
#include "run/lines/LineWork.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace vorlo::test {
namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;

const std::string kTranslation = R"(<translation m41="0.96" m42="0.29" m43="-0.34"/>)";

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// A stones section of count translation lines; those named in bad carry
// that text as their m42, which fails after m41 is logged.
std::string Section(int count, const std::map<int, std::string>& bad = {}) {
  std::string text = "<stones>\r\n";
  for (int i = 0; i < count; ++i) {
    const auto failing = bad.find(i);
    text += failing == bad.end() ? kTranslation
                                 : R"(<translation m41="0.96" m42=")" + failing->second + R"("/>)";
    text += "\r\n";
  }
  return text + "</stones>\r\n";
}

// Lines from a seed: sections of translation lines among other lines,
// translation lines outside them, tags sharing lines, both line ends, values
// on and off the grid.
std::string Generated(uint32_t seed, size_t size) {
  static const std::string kLines[] = {"<stones>",
                                       "</stones>",
                                       "  <stones> <stone>",
                                       "<stones></stones>",
                                       "</stones><stones>" + kTranslation,
                                       "<stone id=\"7\">",
                                       "</stone>",
                                       "<stones >",
                                       ""};
  static const std::string kValues[] = {"0.96", "-0.34", "12.399999618530273",
                                        "3",    "1E-5",  "-0.96000003814697266"};
  std::mt19937 random(seed);
  const auto value = [&] { return kValues[random() % std::size(kValues)]; };
  std::string text;
  while (text.size() < size) {
    if (random() % 2 == 0) {
      text +=
          "<translation m41=\"" + value() + "\" m42=\"" + value() + "\" m43=\"" + value() + "\"/>";
    } else {
      text += kLines[random() % std::size(kLines)];
    }
    text += random() % 4 == 0 ? "\n" : "\r\n";
  }
  return text;
}

// Where two sequences part, for a failure one can read.
template <class Sequence> std::string FirstDifference(const Sequence& a, const Sequence& b) {
  const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (at == a.end() && other == b.end()) return "";
  return "they part at " + std::to_string(at - a.begin()) + " of " + std::to_string(a.size()) +
         " and " + std::to_string(b.size());
}

// What a run left behind.
struct Outcome {
  std::string message; // "" when it succeeded
  std::vector<std::string> log;
  RunCounts counts;
  std::string output; // "" when nothing was written
  std::vector<std::string> entries;
  std::pair<uint64_t, uint64_t> progress; // the last told, all read after a success
};

class ChunkedRun : public RunFixture {
protected:
  Outcome Run(const RunOptions& options, const RunSetup& setup = {}) {
    stop.Clear();
    host.log.clear();
    host.progress.clear();
    Outcome outcome{Fix(input_, options, setup), host.log, counts, "", {}, {}};
    const fs::path output = folder / "house_updated_KK_1.ztq";
    if (fs::exists(output)) {
      outcome.output = ReadBytes(output);
      fs::remove(output);
    }
    outcome.entries = Entries(folder.Path());
    if (!host.progress.empty()) outcome.progress = host.progress.back();
    return outcome;
  }

  // The run on bytes in order, then in chunks of each size on two and three
  // workers; inputs of fewer than sixteen chunks would run in order as well.
  void ExpectSameInChunks(const std::string& bytes, const std::vector<size_t>& chunkSizes,
                          RunKind kind = RunKind::Fix) {
    WriteBytes(input_, bytes);
    ExpectSameInChunks(bytes.size(), chunkSizes, kind);
  }

  // The same on the input as it stands, of size bytes.
  void ExpectSameInChunks(size_t size, const std::vector<size_t>& chunkSizes, RunKind kind) {
    const Outcome inOrder = Run({.kind = kind, .jobs = 1});
    for (const size_t chunkSize : chunkSizes) {
      ASSERT_GE(size / chunkSize, 16u) << "chunks of " << chunkSize << " are too large";
      for (const unsigned jobs : {2u, 3u}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunkSize) + " on " + std::to_string(jobs));
        const Outcome chunked = Run({.kind = kind, .jobs = jobs}, {.chunkSize = chunkSize});
        EXPECT_EQ(chunked.message, inOrder.message);
        EXPECT_EQ(FirstDifference(chunked.log, inOrder.log), "");
        EXPECT_EQ(FirstDifference(chunked.output, inOrder.output), "");
        EXPECT_EQ(chunked.entries, inOrder.entries);
        if (inOrder.message.empty()) {
          EXPECT_EQ(chunked.progress, inOrder.progress);
          EXPECT_EQ(chunked.counts.lines, inOrder.counts.lines);
          EXPECT_EQ(chunked.counts.translationLines, inOrder.counts.translationLines);
          EXPECT_EQ(chunked.counts.changedValues, inOrder.counts.changedValues);
        }
      }
    }
  }

  // Chunk sizes from a few bytes up to a sixteenth of the input.
  static std::vector<size_t> SizesFor(const std::string& bytes) {
    std::vector<size_t> sizes;
    for (const size_t size : {3, 8, 16, 32, 53, 64, 89, 128, 173, 257, 401, 1000, 4096}) {
      if (size <= bytes.size() / 16) sizes.push_back(size);
    }
    return sizes;
  }

  fs::path input_ = folder / "house.ztq";
};

struct CutCase {
  const char* title;
  std::string bytes;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.title;
}

class ChunkEdges : public ChunkedRun, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ChunkEdges, SameAsInOrder) {
  const std::string& bytes = GetParam().bytes;
  ExpectSameInChunks(bytes, SizesFor(bytes));
}

const std::string kMixed = "<stones>\n" + kTranslation + "\r\n</stones>\n" + kTranslation +
                           "\n<stones>" + kTranslation + "\n" + kTranslation +
                           "</stones>\n</stones>\n<stones></stones>" + kTranslation + "\r\n";

// One-byte text as UTF-16 without a byte-order mark.
std::string Utf16(const std::string& text, bool bigEndian) {
  std::string wide;
  for (const char c : text) wide.append(bigEndian ? std::string{'\0', c} : std::string{c, '\0'});
  return wide;
}

const CutCase kCutCases[] = {
    {"TagsNextToTranslationLines", Repeated(kMixed, 24)},
    // A CR inside a line leaves its text, and the tag it split is whole again.
    {"TagsJoinedByLoneCrs",
     Repeated("<sto\rnes>\n" + kTranslation + "\n</st\rones>\r\r\n" + kTranslation +
                  "\r\n<stones>\n<translation m41=\"0.9\r6\"/>\n",
              40)},
    {"EmptyLines", Repeated("\n\r\n", 40)},
    {"NoFinalLineEnd", Repeated(kMixed, 24) + "<stones>\n" + kTranslation},
    {"FinalLoneCr", Repeated(kMixed, 24) + "\r"},
    {"QuietEndMark", Repeated(kMixed, 24) + "\x1a\r\n\x1a\n"},
    {"EndMarkEndsALine", Repeated(kMixed, 24) + "<stones>" + kTranslation + "\x1a\r\n\x1a"},
    {"TextAfterEndMark", Repeated(kMixed, 12) + "\x1a" + Repeated(kMixed, 12)},
    // The lines after a 0x1A that ends a line are still handled, then refused.
    {"TextAfterEndMarkInLine", Repeated(kMixed, 12) + "abc\x1a" + Repeated(kMixed, 12)},
    {"CrOnlyLineEnds", Repeated("<stones>\r" + kTranslation + "\r</stones>\r", 100)},
    {"OneLoneCrInTheMiddle", Repeated(kMixed, 12) + "y\rz\r\n" + Repeated(kMixed, 12)},
    {"CrRunsBeforeLineEnds", Repeated(kMixed + "\r\r\n\r\r\r\n", 24) + "\r\r"},
    {"Utf16WithoutMark", Utf16(Repeated(kMixed, 24), false)},
    {"Utf16BigEndianWithoutMark", Utf16(Repeated(kMixed, 24), true)},
    {"NulsBesideSomeLineFeeds", Repeated(kMixed + "\0\n"s, 24) + Repeated("\0\n"s, 30)},
    {"Utf16", "\xFF\xFE" + Repeated(kMixed, 24)},
    {"LineLongerThanChunks",
     Repeated(kMixed, 12) + std::string(300, 'x') + "\n" + Repeated(kMixed, 12)},
    {"OneLongTranslationLine",
     "<stones>\n<translation m41=\"0.96\" n=\"" + std::string(3000, 'y') + "\" m43=\"0.31\"/>\n"},
    {"OneLineWithoutLineEnd", std::string(5000, 'z')},
    {"FailsInTheFirstLines", Section(150, {{1, "1,5"}})},
    {"FailsInTheMiddle", Section(150, {{75, "1,5"}})},
    {"FailsInTheLastLine", Section(150, {{149, "1,5"}})},
    // Chunks after the failing one may be worked on first; their error never shows.
    {"FailsInTwoPlaces", Section(150, {{30, "1,5"}, {120, "2,5"}})},
    {"BadValuesOutsideSections",
     Repeated("<translation m41=\"x\"/>\n" + Section(3) + "<translation m42=\"y\"/>\r\n", 10)},
    {"Generated", Generated(7, 20000)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChunkEdges, ::testing::ValuesIn(kCutCases),
                         [](const auto& param) { return std::string(param.param.title); });

// A worker hands lines longer than its staging buffer on whole.
TEST_F(ChunkedRun, LinesLongerThanAWorkerStagesAtOnce) {
  const std::string bytes =
      Repeated("<stones>\r\n<translation m41=\"0.96\" n=\"" + std::string(30000, 'y') +
                   "\" m43=\"0.31\"/>\r\n</stones>\n" + std::string(20000, 'z') + "\n",
               50);
  ExpectSameInChunks(bytes, {65536, 131072});
}

TEST_F(ChunkedRun, CheckCountsTheSame) {
  const std::string bytes = Generated(11, 50000);
  ExpectSameInChunks(bytes, {100, 1000, 3000}, RunKind::Check);
}

// A stop asked for while a line is logged ends the run before the next line
// in both: the same log, nothing written.
TEST_F(ChunkedRun, StopRequestedAtALogLine) {
  const std::string bytes = Section(200) + Repeated("<stone/>\n", 3);
  for (const char* line : {"Found: 2", "Found: 101", "Found: 201"}) {
    SCOPED_TRACE(line);
    host.onLog = [this, line](const std::string& logged) {
      if (logged == line) stop.Make();
    };
    ExpectSameInChunks(bytes, {64, 200, 600});
  }
}

// Past a file-size limit the write that crosses it fails: the output goes to
// the file in the same blocks whatever the chunks, so the run fails at the
// same line, with the same log.
TEST_F(ChunkedRun, FileTooLargeAtTheSameLine) {
#ifdef _WIN32
  GTEST_SKIP() << "resource limits: POSIX only";
#else
  const std::string bytes = Generated(5, 600 * 1024);
  WriteBytes(input_, bytes);
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &saved);
  for (const rlim_t limit : {rlim_t{64 * 1024}, rlim_t{128 * 1024 + 1}, rlim_t{300 * 1024 + 7}}) {
    SCOPED_TRACE(limit);
    const ScopedLimit scoped(RLIMIT_FSIZE, limit);
    ExpectSameInChunks(bytes.size(), {4096, 32768}, RunKind::Fix);
  }
  ::sigaction(SIGXFSZ, &saved, nullptr);
#endif
}

// An input that ends within its first chunk, as a file that shrank after it
// was opened does: its one line lacks an LF, and lone CRs in it would join
// lines.
TEST(CopyLinesInChunks, InputEndingInItsFirstChunk) {
  TextSource input("<stones>\r<translation m41=\"0.96\"/>\r");
  RecordingHost host;
  const StopRequest stop;
  ProgressPacer pacer(host, 4 * 4096);

  EXPECT_THROW(
      CopyLinesInChunks(input, kModes.front(), Windows1252(), {nullptr, host, stop, pacer}, 2, 4096)
          .check.Refuse(),
      InputRefused);
}

// A source that fails where reading reaches failAt, as a disk with a bad
// block does: the read that gets there gives the bytes before it, the next
// one fails.
class FailingSource final : public ByteSource {
public:
  FailingSource(std::string_view bytes, size_t failAt) : bytes_(bytes), left_(failAt) {}
  size_t Read(char* into, size_t size) override {
    if (left_ == 0) throw FileError(5, u"File access denied");
    const size_t part = std::min({size, left_, bytes_.size()});
    bytes_.copy(into, part);
    bytes_.remove_prefix(part);
    left_ -= part;
    return part;
  }

private:
  std::string_view bytes_;
  size_t left_;
};

// The log of a run in order and of one in chunks of the engine's own size on
// bytes whose reading fails at failAt; "" where it did not fail.
std::pair<std::vector<std::string>, std::vector<std::string>>
LogsFailingAt(const std::string& bytes, size_t failAt) {
  const StopRequest stop;
  RecordingHost inOrderHost;
  RecordingHost chunkedHost;
  {
    FailingSource input(bytes, failAt);
    ProgressPacer pacer(inOrderHost, bytes.size());
    LineWork work(kModes.front(), Windows1252(), inOrderHost);
    EXPECT_THROW(CopyLines(input, {}, work, {nullptr, inOrderHost, stop, pacer}), FileError);
  }
  {
    FailingSource input(bytes, failAt);
    ProgressPacer pacer(chunkedHost, bytes.size());
    EXPECT_THROW(CopyLinesInChunks(input, kModes.front(), Windows1252(),
                                   {nullptr, chunkedHost, stop, pacer}, 2, 256 * 1024),
                 FileError);
  }
  return {inOrderHost.log, chunkedHost.log};
}

// Whatever the options, a read that fails ends the run after the lines that
// the run in order handles before it: the same log, then the error.
TEST(CopyLinesInChunks, ReadFailureAfterTheLinesInOrder) {
  const std::string generated = Generated(5, 5'000'000);
  const std::string marked =
      generated.substr(0, 3'000'000) + "\x1a\r\n" + std::string(2'000'000, '\n');
  const size_t block = LineReader::kBlockSize;
  for (const std::string* bytes : {&generated, &marked}) {
    for (const size_t failAt :
         {size_t{0}, size_t{1000}, block - 1, block, block + 1, 3 * block + 77, size_t{2'999'999},
          size_t{3'000'001}, size_t{4'000'000}, bytes->size() - 1}) {
      SCOPED_TRACE(failAt);
      const auto [inOrder, chunked] = LogsFailingAt(*bytes, failAt);
      EXPECT_EQ(FirstDifference(chunked, inOrder), "");
      if (failAt > 2 * block) {
        EXPECT_GT(inOrder.size(), 100u);
      }
    }
  }
}

// With one worker there is no thread but the calling one: it cuts and works
// every chunk itself.
TEST(CopyLinesInChunks, OneWorkerIsTheCallingThreadAlone) {
  const std::string bytes = Generated(3, 100000);
  TextSource inOrderInput(bytes);
  TextSource chunkedInput(bytes);
  RecordingHost inOrderHost;
  RecordingHost chunkedHost;
  ProgressPacer inOrderPacer(inOrderHost, bytes.size());
  ProgressPacer chunkedPacer(chunkedHost, bytes.size());
  const StopRequest stop;

  LineWork inOrder(kModes.front(), Windows1252(), inOrderHost);
  const int32_t inOrderLines =
      CopyLines(inOrderInput, {}, inOrder, {nullptr, inOrderHost, stop, inOrderPacer}).lines;
  const RunCounts chunked = CopyLinesInChunks(chunkedInput, kModes.front(), Windows1252(),
                                              {nullptr, chunkedHost, stop, chunkedPacer}, 1, 4096)
                                .counts;

  EXPECT_EQ(chunked.lines, inOrderLines);
  EXPECT_EQ(chunked.translationLines, inOrder.TranslationLines());
  EXPECT_EQ(chunked.changedValues, inOrder.ChangedValues());
  EXPECT_EQ(FirstDifference(chunkedHost.log, inOrderHost.log), "");
  EXPECT_GT(inOrderHost.log.size(), 1000u);
}

} // namespace
} // namespace vorlo::test
