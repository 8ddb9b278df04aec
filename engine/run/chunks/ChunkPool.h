// The workers of one run and the ring of chunks they go through. In turn, a
// worker cuts the next chunk from the input into a free place of the ring;
// it then fixes its lines while the next worker cuts. The calling thread is
// one of the workers: while the next chunk in file order is not worked on
// yet, it works on a chunk itself, so a run keeps as many threads busy as it
// has workers and no more. It takes the chunks back in file order and frees
// their places, so no more than the ring's chunks are ever in flight: a slow
// writer holds the workers back. Each chunk is read, scanned and worked on
// by one thread, whose cache holds its bytes.
#pragma once

#include "platform/ByteSource.h"
#include "run/Modes.h"
#include "run/chunks/Chunk.h"
#include "run/chunks/ChunkCutter.h"
#include "run/chunks/ChunkWork.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vorlo {

class ChunkPool {
public:
  // Starts up to workers - 1 threads on input, fewer when the system has no
  // more to give, with a ring of twice workers chunks of about chunkSize bytes.
  ChunkPool(ByteSource& input, unsigned workers, size_t chunkSize, const Mode& mode,
            const CodePage& codePage, bool keepOutput);
  // Waits for the chunks being worked on; those not yet begun are dropped.
  ~ChunkPool();
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;

  // The next chunk in file order, once it is worked on, on this thread if no
  // other has begun it; the last is not of kind Lines. Release frees its
  // place in the ring.
  const Chunk& Next();
  void Release();

  // The rest of the input, once a chunk says RestInOrder.
  ByteSource& Rest() { return cutter_; }

private:
  void Serve(ChunkWork& work);
  // Whether a worker may cut the next chunk now: none is being cut, the ring
  // has a free place, and the input has more.
  bool CanCut() const;
  // Cuts the next chunk and works on it, with lock held on entry and on return.
  void CutAndWork(ChunkWork& work, std::unique_lock<std::mutex>& lock);
  void Stop();

  ChunkCutter cutter_; // used by the worker that set cutting_, and once cut to its end
  std::vector<std::unique_ptr<ChunkWork>> works_; // the calling thread's first
  std::vector<Chunk> chunks_;
  std::vector<std::thread> threads_;

  // Chunk n of the run stands at n % chunks_.size(). Everything shared is
  // guarded by mutex_; cutting_ stands while a worker cuts, so chunks are cut
  // one at a time, in order. Workers wait on freed_ for a place to cut into,
  // the calling thread on worked_ for its next chunk or a place.
  std::mutex mutex_;
  std::condition_variable freed_;
  std::condition_variable worked_;
  uint64_t cut_ = 0;
  uint64_t consumed_ = 0;
  std::vector<char> done_; // by ring place
  bool cutting_ = false;
  bool ended_ = false; // the last chunk is cut
  bool stopping_ = false;
};

} // namespace vorlo
