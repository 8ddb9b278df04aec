#include "core/RunMailbox.h"

#include <utility>

namespace vorlo {

namespace {

// The window is woken for a megabyte of log even between the run's progress
// reports, and the run waits while twice that is still untaken: a window that
// falls behind holds a few megabytes in flight, not the log of the file.
constexpr size_t kLogToPost = 1 << 20;
constexpr size_t kLogLimit = 2 * kLogToPost;

} // namespace

void RunMailbox::Post() {
  if (posted_ || abandoned_) return;
  posted_ = true;
  dispatcher_.PostMailArrived();
}

void RunMailbox::SetInputName(std::string_view name) {
  const std::lock_guard lock(mutex_);
  mail_.inputName.emplace(name);
  Post();
}

void RunMailbox::SetOutputName(std::string_view name) {
  const std::lock_guard lock(mutex_);
  mail_.outputName.emplace(name);
  Post();
}

void RunMailbox::AppendLog(std::string_view lines) {
  std::unique_lock lock(mutex_);
  taken_.wait(lock, [this] { return mail_.log.size() < kLogLimit || abandoned_; });
  if (abandoned_) return;
  mail_.log.append(lines);
  if (mail_.log.size() >= kLogToPost) Post();
}

void RunMailbox::SetProgress(uint64_t done, uint64_t total) {
  const std::lock_guard lock(mutex_);
  mail_.progress = RunMail::Progress{done, total};
  Post();
}

void RunMailbox::Finish(RunOutcome outcome) {
  {
    const std::lock_guard lock(mutex_);
    mail_.outcome = std::move(outcome);
    Post();
  }
  finished_.notify_all();
}

RunMail RunMailbox::Take() {
  RunMail mail;
  {
    const std::lock_guard lock(mutex_);
    mail = std::exchange(mail_, {});
    mail_.log = std::exchange(spareLog_, {});
    posted_ = false;
  }
  taken_.notify_all();
  return mail;
}

RunMail RunMailbox::TakeOnceFinished() {
  Abandon();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return mail_.outcome.has_value(); });
  posted_ = false;
  return std::exchange(mail_, {});
}

void RunMailbox::Recycle(std::string log) {
  log.clear();
  const std::lock_guard lock(mutex_);
  if (mail_.log.empty()) std::swap(mail_.log, log);
  spareLog_ = std::move(log);
}

void RunMailbox::Reset() {
  const std::lock_guard lock(mutex_);
  mail_ = {};
  posted_ = false;
  abandoned_ = false;
}

void RunMailbox::Abandon() {
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  taken_.notify_all();
}

} // namespace vorlo
