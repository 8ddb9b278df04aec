#include "core/RunMailbox.h"

#include <utility>

namespace vorlo {

namespace {

// Enough log that the window, which takes it a few dozen times a second
// anyway, is woken for it in between; twice as much makes the run wait.
constexpr size_t kLogToPost = 4 << 20;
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
  const std::lock_guard lock(mutex_);
  mail_.outcome = std::move(outcome);
  Post();
}

RunMail RunMailbox::Take() {
  RunMail mail;
  {
    const std::lock_guard lock(mutex_);
    mail = std::exchange(mail_, {});
    posted_ = false;
  }
  taken_.notify_all();
  return mail;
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
