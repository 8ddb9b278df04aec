// The line reader on arbitrary bytes must give the lines that the reading
// rules give when applied one byte at a time to the whole buffer, whatever
// the block size and however short the source's reads, and refuse the text,
// its start told as a run tells it, for what a look at the whole buffer
// finds. Input: one byte for the block size, one for the longest read, then
// the file's bytes.
#include "base/Errors.h"
#include "run/lines/LineReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> ByTheRules(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size() && bytes[at] != '\x1a') {
    std::string line;
    while (at < bytes.size()) {
      const char c = bytes[at++];
      if (c == '\n' || c == '\x1a') break;
      if (c != '\r') line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

class ShortReads final : public vorlo::ByteSource {
public:
  ShortReads(std::string_view bytes, size_t longest) : bytes_(bytes), longest_(longest) {}

  size_t Read(char* into, size_t size) override {
    if (drained_) std::abort(); // read on after the end
    const size_t n = std::min(std::min(size, longest_), bytes_.size());
    std::memcpy(into, bytes_.data(), n);
    bytes_.remove_prefix(n);
    drained_ = n == 0;
    return n;
  }

private:
  std::string_view bytes_;
  size_t longest_;
  bool drained_ = false;
};

struct Reading {
  std::vector<std::string> lines;
  std::string refusal; // "" when the text is read as it is
  bool operator==(const Reading&) const = default;
};

// Whether the bytes at even offsets or those at odd offsets among the first
// 4,096 of the text hold at least 4 NULs, a NUL at least one in four of them.
bool Utf16Nuls(std::string_view text) {
  const std::string_view start = text.substr(0, 4096);
  size_t nuls[2] = {};
  size_t bytes[2] = {};
  for (size_t i = 0; i < start.size(); ++i) {
    ++bytes[i % 2];
    if (start[i] == '\0') ++nuls[i % 2];
  }
  return (nuls[0] >= 4 && nuls[0] * 4 >= bytes[0]) || (nuls[1] >= 4 && nuls[1] * 4 >= bytes[1]);
}

// In this order: anything but 0x1A, CR and LF after the first 0x1A; the
// NULs of UTF-16 in the start of the text before it, or LFs in that text,
// each with a NUL on the same side; a CR followed by a byte other than CR or
// LF in that text.
std::string Refusal(std::string_view bytes) {
  const size_t mark = bytes.find('\x1a');
  if (mark != bytes.npos) {
    for (const char c : bytes.substr(mark)) {
      if (c != '\x1a' && c != '\r' && c != '\n') {
        return "Text follows the end-of-file character (0x1A) and would be lost";
      }
    }
  }
  const std::string_view text = bytes.substr(0, mark);
  size_t lineFeeds = 0;
  bool nulBefore = true;
  bool nulAfter = true;
  bool crJoins = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lineFeeds;
      nulBefore &= i > 0 && text[i - 1] == '\0';
      nulAfter &= i + 1 < bytes.size() && bytes[i + 1] == '\0';
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') {
      crJoins = true;
    }
  }
  if (Utf16Nuls(text) || (lineFeeds > 0 && (nulBefore || nulAfter))) {
    return "The file is UTF-16 text and cannot be read as a ZTQ file";
  }
  return crJoins ? "Lines end in CR alone and would be joined into one" : "";
}

Reading ByLooking(std::string_view bytes) {
  return {ByTheRules(bytes), Refusal(bytes)};
}

Reading ByTheReader(std::string_view bytes, size_t blockSize, size_t longest) {
  ShortReads source(bytes, longest);
  vorlo::LineReader reader(source, blockSize);
  Reading reading;
  while (!reader.AtEnd()) reading.lines.emplace_back(reader.ReadLine());
  if (!reader.AtEnd()) std::abort();
  try {
    // As a run does: the start told apart from the reading.
    vorlo::TextCheck check = reader.Finish();
    check.Start(bytes.substr(0, vorlo::kStartLookedAt));
    check.Refuse();
  } catch (const vorlo::InputRefused& e) {
    reading.refusal = e.what();
  }
  return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t blockSize = size_t{data[0]} + 1;
  const size_t longest = size_t{data[1]} + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const Reading expected = ByLooking(bytes);
  for (const size_t block : {blockSize, size_t{1}, vorlo::LineReader::kBlockSize}) {
    if (ByTheReader(bytes, block, longest) != expected) std::abort();
  }
  return 0;
}
