#include "run/call_feed.h"

#include <exception>
#include <utility>

namespace mdr {

CallFeed::CallFeed(std::function<const CallerRecord*()> next, Concurrency concurrency)
    : source_(std::move(next)) {
  if (concurrency.threaded()) thread_ = std::thread([this] { produce(); });
}

CallFeed::~CallFeed() {
  if (!thread_.joinable()) return;
  batches_.stop();
  thread_.join();
}

void CallFeed::produce() {
  Batch batch;
  for (;;) {
    std::exception_ptr failure;
    bool ended = false;
    try {
      batches_.takeSpare(batch);
      batch.clear();
      batch.reserve(kBatch);
      while (!ended && batch.size() < kBatch) {
        const CallerRecord* call = source_();
        if (call == nullptr)
          ended = true;
        else
          batch.push_back(*call);
      }
    } catch (...) {
      failure = std::current_exception();
      ended = true;
    }
    // The calls read before a failure are drawn before it comes.
    if (!batch.empty() && !batches_.push(batch)) return;
    if (ended) {
      batches_.close(failure);
      return;
    }
  }
}

const CallerRecord* CallFeed::next() {
  if (!thread_.joinable()) return source_();
  if (position_ < current_.size()) return &current_[position_++];
  if (!current_.empty()) batches_.giveBack(std::exchange(current_, {}));
  position_ = 0;
  if (!batches_.pop(current_)) return nullptr;
  return &current_[position_++];
}

}  // namespace mdr
