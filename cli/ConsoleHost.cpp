#include "ConsoleHost.h"

#include "StandardStreams.h"

#include <cstring>
#include <string>

namespace vorlo {

namespace {

// Large enough that a log costs a few writes, small enough for a tiny footprint.
constexpr size_t kCapacity = 128 * 1024;

} // namespace

ConsoleHost::ConsoleHost(bool showLog) : showLog_(showLog), buffer_(new char[kCapacity]) {}

void ConsoleHost::AppendLog(std::string_view line) {
  if (showLog_) Print(line);
}

void ConsoleHost::AppendLogLines(std::string_view lines) {
  if (showLog_) PrintText(lines);
}

void ConsoleHost::PrintText(std::string_view text) {
  if (!MakeRoom(text.size())) {
    WriteOut(text);
    return;
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void ConsoleHost::Print(std::string_view line) {
  const size_t size = line.size() + 1;
  if (!MakeRoom(size)) {
    WriteOut(line);
    WriteOut("\n");
    return;
  }
  char* const out = buffer_.get() + used_;
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\n';
  used_ += size;
}

bool ConsoleHost::MakeRoom(size_t size) {
  if (kCapacity - used_ >= size) return true;
  Flush();
  return size <= kCapacity;
}

void ConsoleHost::WriteOut(std::string_view text) {
  if (outputError_ != 0) return;
  // A log given up after a stop signal is dropped, not failed: the run is
  // cancelled anyway.
  const int error = WriteText(StandardStream::Output, text);
  if (error != kGaveUp) outputError_ = error;
}

void ConsoleHost::Flush() {
  WriteOut({buffer_.get(), used_});
  used_ = 0;
}

void ConsoleHost::Report(std::string_view line) {
  Flush();
  std::string text(line);
  text += '\n';
  WriteText(StandardStream::Error, text);
}

} // namespace vorlo
