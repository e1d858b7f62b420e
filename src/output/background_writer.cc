#include "output/background_writer.h"

namespace mdr {

BackgroundWriter::BackgroundWriter(Concurrency concurrency) {
  if (concurrency.threaded()) thread_ = std::thread([this] { work(); });
}

void BackgroundWriter::throwFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void BackgroundWriter::write(BulletinFile& file, ByteBuffer& bytes) {
  if (!thread_.joinable()) {
    file.write(bytes.view().data(), bytes.size());
    bytes.clear();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || jobs_.size() < kJobsAhead; });
  throwFailure();
  jobs_.push_back({&file, std::move(bytes)});
  // The caller fills a spare buffer next, or a new one.
  bytes = ByteBuffer();
  if (!spare_.empty()) {
    bytes = std::move(spare_.back());
    spare_.pop_back();
  }
  changed_.notify_all();
}

void BackgroundWriter::drain() {
  if (!thread_.joinable()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || (jobs_.empty() && !busy_); });
  throwFailure();
}

void BackgroundWriter::cancel() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      job.file->write(job.bytes.view().data(), job.bytes.size());
    } catch (...) {
      failure = std::current_exception();
    }
    job.bytes.clear();
    lock.lock();
    busy_ = false;
    if (failure && !failure_) failure_ = failure;
    if (failure_) jobs_.clear();  // a failed bulletin takes no more bytes
    if (spare_.size() < kJobsAhead) spare_.push_back(std::move(job.bytes));
    changed_.notify_all();
  }
}

}  // namespace mdr
