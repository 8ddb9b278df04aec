// A file descriptor that is closed when its owner goes away.
#pragma once

#include <utility>

namespace vorlo {

class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int Get() const { return fd_; }
  // Hands the descriptor over, for a close whose result counts.
  int Release() { return std::exchange(fd_, -1); }

private:
  int fd_ = -1;
};

} // namespace vorlo
