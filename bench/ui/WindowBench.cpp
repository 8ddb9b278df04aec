/*
 * Writes timing input, prints the figures of repeated rounds, and measures how long a window's
 * thread keeps a message waiting. The probe is a ping-pong under one mutex: Post marks a message
 * as outstanding and sends it, then Delivered records the wait and wakes Post for the next one.
 * Restart and Worst mark off the stretch of waits that belongs to one run.
 */
#include "WindowBench.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace vorlo::bench {

namespace {

constexpr int kRounds = 5;
constexpr std::chrono::milliseconds kProbeInterval{2};

// Values written as text, so that most of them are off the grid and snap.
int TranslationLine(int i, char (&line)[160]) {
  // For i = 5 the values are 5.005, -5.15 and 5.05. The returned length equals the bytes in line
  // only while the text fits its 160.
  return std::snprintf(line, sizeof line,
                       "<stone id=\"%d\"><translation m41=\"%d.%03d\" m42=\"-%d.%d\" "
                       "m43=\"%d.0%d\"/></stone>\r\n",
                       i, i % 97, i % 1000, i % 13, i % 89 + 10, i % 7, i % 10);
}

} // namespace

int WriteStones(const std::filesystem::path& path, int count, std::int64_t bytes) {
  std::ofstream file(path, std::ios::binary);
  file << "<scene>\r\n<stones>\r\n";
  // The two opening tags take 9 + 10 bytes. The closing ones are not counted, so a file sized by
  // bytes ends somewhat above that.
  std::int64_t size = 19;
  int written = 0;
  char line[160];
  while (count > 0 ? written < count : size < bytes) {
    const int length = TranslationLine(written++, line);
    file.write(line, length);
    size += length;
  }
  file << "</stones>\r\n</scene>\r\n";
  return file.good() ? written : -1;
}

bool Measure(const char* title, const std::function<bool(Round&)>& round) {
  std::vector<Round> rounds;
  for (int i = 0; i < kRounds; ++i) {
    Round one;
    if (!round(one)) return false;
    rounds.push_back(one);
    std::printf("  round %d: %.0f ms (run started after %.0f ms), ", i + 1, one.milliseconds,
                one.startMilliseconds);
    if (one.peakBytesPerLine >= 0) {
      std::printf("peak memory growth %.1f bytes per log line, ", one.peakBytesPerLine);
    } else {
      std::printf("peak memory growth not known, ");
    }
    std::printf("worst response %.1f ms\n", one.worstResponseMs);
    std::fflush(stdout);
  }
  // Each call reorders rounds: back is the slowest response only until the sort by time, front the
  // fastest round only after it. With 5 rounds the median is at index 2.
  const auto median = [&rounds](double Round::*figure) {
    std::sort(rounds.begin(), rounds.end(),
              [figure](const Round& a, const Round& b) { return a.*figure < b.*figure; });
    return rounds[rounds.size() / 2].*figure;
  };
  const double worstResponse = median(&Round::worstResponseMs);
  const double largestResponse = rounds.back().worstResponseMs;
  const double time = median(&Round::milliseconds);
  std::printf("%s: %lld log lines, median %.0f ms, best %.0f ms; worst response median %.1f ms, "
              "largest %.1f ms\n",
              title, rounds.front().lines, time, rounds.front().milliseconds, worstResponse,
              largestResponse);
  std::fflush(stdout);
  return true;
}

ResponseProbe::ResponseProbe(std::function<void()> post)
    : post_(std::move(post)), from_(Clock::now()), thread_([this] { Post(); }) {}

ResponseProbe::~ResponseProbe() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ResponseProbe::Restart() {
  const std::lock_guard lock(mutex_);
  from_ = Clock::now();
  worst_ = {};
}

ResponseProbe::Clock::duration ResponseProbe::Worst() {
  const std::lock_guard lock(mutex_);
  // With a post at 10 ms and a restart at 15 ms, the wait at 22 ms is 7 ms, not 12.
  return waiting_ ? std::max(worst_, Clock::now() - std::max(posted_, from_)) : worst_;
}

void ResponseProbe::Delivered() {
  {
    const std::lock_guard lock(mutex_);
    if (!waiting_) return;
    // One posted before the restart counts from it.
    worst_ = std::max(worst_, Clock::now() - std::max(posted_, from_));
    waiting_ = false;
  }
  changed_.notify_all();
}

void ResponseProbe::Post() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    posted_ = Clock::now();
    waiting_ = true;
    // Delivered takes the same mutex and may run before post_ returns, so the lock is released
    // here; waiting_ is set beforehand so that such an early arrival still counts.
    lock.unlock();
    post_();
    lock.lock();
    changed_.wait(lock, [this] { return stop_ || !waiting_; });
    // Only stop_ cuts this pause short, so the destructor's join does not have to sit it out.
    changed_.wait_for(lock, kProbeInterval, [this] { return stop_; });
  }
}

} // namespace vorlo::bench
