// The line reader on arbitrary bytes must give the lines that the reading
// rules give when applied one byte at a time to the whole buffer, whatever
// the block size and however short the source's reads. Input: one byte for
// the block size, one for the longest read, then the file's bytes.
#include "run/LineReader.h"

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

std::vector<std::string> ByTheReader(std::string_view bytes, size_t blockSize, size_t longest) {
  ShortReads source(bytes, longest);
  vorlo::LineReader reader(source, blockSize);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  if (!reader.AtEnd()) std::abort();
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t blockSize = size_t{data[0]} + 1;
  const size_t longest = size_t{data[1]} + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const std::vector<std::string> expected = ByTheRules(bytes);
  for (const size_t block : {blockSize, size_t{1}, vorlo::LineReader::kBlockSize}) {
    if (ByTheReader(bytes, block, longest) != expected) std::abort();
  }
  return 0;
}
