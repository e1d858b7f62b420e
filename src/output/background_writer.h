// Writes bulletin bytes in a thread of its own. On a slow disk taking in a
// long bulletin's bytes lasts about as long as drawing them, and the two can
// go on at the same time. Each file gets its bytes in the order handed over.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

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
    BulletinFile* file;
    ByteBuffer bytes;
  };
  static constexpr size_t kJobsAhead = 4;

  void work();
  void throwFailure();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<ByteBuffer> spare_;  // emptied buffers, to be filled again
  bool busy_ = false;              // a job is being written
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace mdr
