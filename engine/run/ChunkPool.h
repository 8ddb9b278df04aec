// The worker threads of one run and the ring of chunks they go through. In
// turn, a worker cuts the next chunk from the input into a free place of the
// ring; it then fixes its lines while the next worker cuts. The calling
// thread takes the chunks back in file order and frees their places, so no
// more than the ring's chunks are ever in flight: a slow writer holds the
// workers back. Each chunk is read, scanned and worked on by one thread,
// whose cache holds its bytes.
#pragma once

#include "platform/ByteSource.h"
#include "run/Chunk.h"
#include "run/ChunkCutter.h"
#include "run/ChunkWork.h"
#include "run/Modes.h"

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
  // Starts up to workers threads on input, fewer when the system has no more
  // to give, with a ring of twice as many chunks of chunkSize bytes.
  ChunkPool(ByteSource& input, unsigned workers, size_t chunkSize, const Mode& mode,
            const CodePage& codePage, bool keepOutput);
  // Waits for the chunks being worked on; those not yet begun are dropped.
  ~ChunkPool();
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;

  size_t Workers() const { return threads_.size(); }

  // The next chunk in file order, once it is worked on; the last is not of
  // kind Lines. Release frees its place in the ring.
  const Chunk& Next();
  void Release();

  // The rest of the input, once a chunk says RestInOrder.
  ByteSource& Rest() { return cutter_; }

private:
  void Serve(ChunkWork& work);
  void Stop();

  ChunkCutter cutter_; // used under cutting_ alone, and once cut to its end
  std::vector<std::unique_ptr<ChunkWork>> works_;
  std::vector<Chunk> chunks_;
  std::vector<std::thread> threads_;

  // Chunk n of the run stands at n % chunks_.size(). Everything shared is
  // guarded by mutex_; a worker holds cutting_ from waiting for a free place
  // until its chunk is cut, so chunks are cut one at a time, in order.
  std::mutex cutting_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::condition_variable worked_;
  uint64_t cut_ = 0;
  uint64_t consumed_ = 0;
  std::vector<char> done_; // by ring place
  bool ended_ = false;     // the last chunk is cut
  bool stopping_ = false;
};

} // namespace vorlo
