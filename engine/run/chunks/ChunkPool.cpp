#include "run/chunks/ChunkPool.h"

#include "platform/Threads.h"

#include <system_error>

namespace vorlo {

namespace {

// Room for the LFs of lines this long on average; shorter lines are rare
// and cheap to find.
constexpr size_t kLineFeedsNotedEvery = 16;

} // namespace

ChunkPool::ChunkPool(ByteSource& input, unsigned workers, size_t chunkSize, const Mode& mode,
                     const CodePage& codePage, bool keepOutput)
    : cutter_(input, chunkSize) {
  for (unsigned i = 0; i < workers; ++i) {
    works_.push_back(std::make_unique<ChunkWork>(mode, codePage, keepOutput));
  }
  chunks_.resize(2 * size_t{workers});
  for (Chunk& chunk : chunks_) {
    chunk.bytes.reset(new char[cutter_.ChunkRoom()]);
    chunk.lineFeeds.resize(cutter_.ChunkRoom() / kLineFeedsNotedEvery);
    // Room for the output and the log of nearly any chunk, so that they
    // never grow by copying; pages are only taken as they are written.
    if (keepOutput) chunk.output.reserve(2 * cutter_.ChunkRoom());
    chunk.log.reserve(2 * cutter_.ChunkRoom());
  }
  done_.resize(chunks_.size());
  threads_.reserve(workers - 1);
  try {
    for (size_t i = 1; i < works_.size(); ++i) {
      threads_.emplace_back([this, &work = *works_[i]] {
        LeaveSignalsToOthers();
        Serve(work);
      });
    }
  } catch (const std::system_error&) {
    // Threads are a resource like any other: the run makes do with those it got.
  } catch (...) {
    Stop();
    throw;
  }
}

ChunkPool::~ChunkPool() {
  Stop();
}

void ChunkPool::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  freed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool ChunkPool::CanCut() const {
  return !ended_ && !cutting_ && cut_ - consumed_ < chunks_.size();
}

void ChunkPool::CutAndWork(ChunkWork& work, std::unique_lock<std::mutex>& lock) {
  cutting_ = true;
  const size_t place = cut_ % chunks_.size();
  lock.unlock();
  Chunk& chunk = chunks_[place];
  cutter_.Cut(chunk);
  lock.lock();
  cutting_ = false;
  ++cut_;
  if (chunk.kind != ChunkKind::Lines) {
    ended_ = true;
    done_[place] = 1;
    worked_.notify_one();
    freed_.notify_all();
    return;
  }
  // The next chunk may be cut now: by a worker, or by the calling thread
  // while it waits for a chunk.
  freed_.notify_one();
  worked_.notify_one();
  lock.unlock();
  work.Do(chunk);
  lock.lock();
  done_[place] = 1;
  worked_.notify_one();
}

void ChunkPool::Serve(ChunkWork& work) {
  std::unique_lock lock(mutex_);
  for (;;) {
    freed_.wait(lock, [this] { return stopping_ || ended_ || CanCut(); });
    if (stopping_ || ended_) return;
    CutAndWork(work, lock);
  }
}

const Chunk& ChunkPool::Next() {
  const size_t place = consumed_ % chunks_.size();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (done_[place] != 0) return chunks_[place];
    if (CanCut()) {
      CutAndWork(*works_[0], lock);
    } else {
      worked_.wait(lock);
    }
  }
}

void ChunkPool::Release() {
  {
    const std::lock_guard lock(mutex_);
    done_[consumed_ % chunks_.size()] = 0;
    ++consumed_;
  }
  freed_.notify_one();
}

} // namespace vorlo
