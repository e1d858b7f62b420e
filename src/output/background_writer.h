// Writes bulletin bytes in a thread of its own. On a slow disk taking in a
// long bulletin's bytes lasts about as long as drawing them, and the two can
// go on at the same time. Each file gets its bytes in the order handed over.
#pragma once

#include <thread>

#include "common/bounded_queue.h"
#include "common/concurrency.h"
#include "output/bulletin_file.h"
#include "output/byte_buffer.h"

namespace mdr {

class BackgroundWriter {
 public:
  // In one thread there is no writer thread: write() writes at once.
  explicit BackgroundWriter(Concurrency concurrency);
  ~BackgroundWriter() { cancel(); }
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands over what `bytes` holds, to be written to `file` after what was
  // handed over before, and leaves `bytes` empty. The failure of an earlier
  // write is thrown here, or by drain().
  void write(BulletinFile& file, ByteBuffer& bytes);
  // Returns when everything handed over is written; throws the first failure.
  void drain();
  // Writes nothing more and waits for the write in progress: the files can
  // then be closed.
  void cancel();

 private:
  struct Job {
    BulletinFile* file = nullptr;
    ByteBuffer bytes;
  };
  static constexpr size_t kJobsAhead = 4;

  void work();

  BoundedQueue<Job> jobs_{kJobsAhead};
  std::thread thread_;  // none in one thread
};

}  // namespace mdr
