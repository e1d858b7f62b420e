#include "run/call_feed.h"

namespace mdr {

CallFeed::CallFeed(std::function<const CallerRecord*()> next, Concurrency concurrency)
    : source_(std::move(next)), threaded_(concurrency.threaded()) {
  if (threaded_) thread_ = std::thread([this] { produce(); });
}

CallFeed::~CallFeed() {
  if (!threaded_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CallFeed::produce() {
  try {
    for (;;) {
      std::vector<CallerRecord> batch;
      batch.reserve(kBatch);
      const CallerRecord* call = nullptr;
      while (batch.size() < kBatch && (call = source_()) != nullptr) batch.push_back(*call);
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || ready_.size() < kBatchesAhead; });
      if (stopping_) return;
      if (!batch.empty()) ready_.push_back(std::move(batch));
      if (call == nullptr) {
        finished_ = true;
        changed_.notify_all();
        return;
      }
      changed_.notify_all();
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::current_exception();
    finished_ = true;
    changed_.notify_all();
  }
}

const CallerRecord* CallFeed::next() {
  if (!threaded_) return source_();
  if (position_ < current_.size()) return &current_[position_++];
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
  if (ready_.empty()) {
    if (failure_) std::rethrow_exception(failure_);
    return nullptr;
  }
  current_ = std::move(ready_.front());
  ready_.pop_front();
  position_ = 0;
  changed_.notify_all();
  return &current_[position_++];
}

}  // namespace mdr
