// Writes bulletin bytes in threads of their own, one for each file. On a slow
// disk taking in a long bulletin's bytes lasts about as long as drawing them,
// and the two can go on at the same time; so can writing the two bulletins.
// Each file gets its bytes in the order handed over.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "common/bounded_queue.h"
#include "common/concurrency.h"
#include "output/bulletin_file.h"
#include "output/byte_buffer.h"

namespace mdr {

class BackgroundWriter {
 public:
  // In one thread there is no writer thread: write() writes at once.
  explicit BackgroundWriter(Concurrency concurrency) : threaded_(concurrency.threaded()) {}
  ~BackgroundWriter() { cancel(); }
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands over what `bytes` holds, to be written to `file` after what was
  // handed over for it before, and leaves `bytes` empty. The failure of an
  // earlier write to the file is thrown here, or by drain().
  void write(BulletinFile& file, ByteBuffer& bytes);
  // Returns when everything handed over is written; throws the first failure.
  void drain();
  // Writes nothing more and waits for the writes in progress: the files can
  // then be closed.
  void cancel();

 private:
  struct Job {
    ByteBuffer bytes;
  };
  static constexpr size_t kJobsAhead = 2;  // for each file
  struct Lane {
    explicit Lane(BulletinFile& written) : file(&written) {}
    BulletinFile* file;
    BoundedQueue<Job> jobs{kJobsAhead};
    std::thread thread;  // none when no thread could be had
  };

  // The file's lane, its thread started when the file is first written.
  Lane& laneOf(BulletinFile& file);
  static void work(Lane& lane);

  bool threaded_;
  std::vector<std::unique_ptr<Lane>> lanes_;
};

}  // namespace mdr
