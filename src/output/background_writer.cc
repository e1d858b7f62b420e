#include "output/background_writer.h"

#include <exception>
#include <utility>

namespace mdr {

BackgroundWriter::BackgroundWriter(Concurrency concurrency) {
  if (concurrency.threaded()) thread_ = std::thread([this] { work(); });
}

void BackgroundWriter::write(BulletinFile& file, ByteBuffer& bytes) {
  if (!thread_.joinable()) {
    file.write(bytes.view().data(), bytes.size());
    bytes.clear();
    return;
  }
  Job job{&file, std::move(bytes)};
  if (!jobs_.push(job)) return;  // cancelled: nothing more is written
  // The caller fills a spare buffer next, or a new one.
  if (Job spare; jobs_.takeSpare(spare)) bytes = std::move(spare.bytes);
}

void BackgroundWriter::drain() {
  if (thread_.joinable()) jobs_.drain();
}

void BackgroundWriter::cancel() {
  if (!thread_.joinable()) return;
  jobs_.stop();
  thread_.join();
}

void BackgroundWriter::work() {
  Job job;
  while (jobs_.pop(job)) {
    try {
      job.file->write(job.bytes.view().data(), job.bytes.size());
    } catch (...) {
      // A failed bulletin takes no more bytes.
      jobs_.stop(std::current_exception());
      return;
    }
    job.bytes.clear();
    jobs_.giveBack(std::move(job));
  }
}

}  // namespace mdr
