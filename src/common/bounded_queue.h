// A queue of a few items between two threads, one putting them in and one
// taking them out: calls read ahead of the merge or of the drawing, bytes on
// their way to the disk. Each item is a batch, so that the threads meet once
// a batch rather than once a call or a byte. The producer waits while the
// queue is full, which keeps memory bounded however fast it runs.
//
// Either side may end the queue. The producer closes it after its last item,
// with the failure that ended its work if one did: the consumer gets the
// items first, then the failure. Stopping it, from either side, drops what is
// left and frees whoever waits; a failure given then reaches the producer.
// Items the consumer is done with go back to the producer to be filled again,
// so that their memory is reused.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace mdr {

// Wakes a thread that serves several queues when any of them has room again.
class Doorbell {
 public:
  // How often it has rung: what waitPast() waits to change.
  uint64_t rings() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rings_;
  }
  void ring() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++rings_;
    }
    rung_.notify_all();
  }
  // Returns once it has rung after rings() gave `seen`.
  void waitPast(uint64_t seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    rung_.wait(lock, [&] { return rings_ != seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable rung_;
  uint64_t rings_ = 0;
};

template <typename T>
class BoundedQueue {
 public:
  // `roomMade`, when given, rings each time an item is taken or the queue stops.
  explicit BoundedQueue(size_t capacity, Doorbell* roomMade = nullptr)
      : slots_(capacity), roomMade_(roomMade) {}
  BoundedQueue(const BoundedQueue&) = delete;
  BoundedQueue& operator=(const BoundedQueue&) = delete;

  // The producer's side.

  // Whether push() would go through without waiting.
  bool hasRoom() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_ || count_ < slots_.size();
  }
  // Waits for room and moves `item` in. False, `item` untouched, once the
  // queue is stopped; throws the failure it was stopped with.
  bool push(T& item) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      producerWakes_.wait(lock, [this] { return stopped_ || count_ < slots_.size(); });
      if (stopped_) {
        if (failure_) std::rethrow_exception(failure_);
        return false;
      }
      slots_[(head_ + count_) % slots_.size()] = std::move(item);
      ++count_;
    }
    consumerWakes_.notify_all();
    return true;
  }
  // No item follows those pushed; the consumer gets `failure`, if any, after them.
  void close(std::exception_ptr failure = nullptr) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
      if (!failure_) failure_ = failure;
    }
    consumerWakes_.notify_all();
  }
  // Moves an item the consumer gave back into `item`; false when there is none.
  bool takeSpare(T& item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (spares_.empty()) return false;
    item = std::move(spares_.back());
    spares_.pop_back();
    return true;
  }
  // Waits until the consumer has given back every item it took, or the queue
  // stops; throws the failure it was stopped with.
  void drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    producerWakes_.wait(lock, [this] { return stopped_ || (count_ == 0 && !inHand_); });
    if (failure_) std::rethrow_exception(failure_);
  }

  // The consumer's side.

  // Waits for the next item and moves it into `item`. False once the queue is
  // stopped, or closed with no item left; a failure it was closed with is
  // thrown then instead, each time.
  bool pop(T& item) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      consumerWakes_.wait(lock, [this] { return stopped_ || closed_ || count_ > 0; });
      if (stopped_) return false;
      if (count_ == 0) {
        if (failure_) std::rethrow_exception(failure_);
        return false;
      }
      item = std::move(slots_[head_]);
      head_ = (head_ + 1) % slots_.size();
      --count_;
      inHand_ = true;
    }
    madeRoom();
    return true;
  }
  // The consumer is done with an item it took: the producer may fill it again.
  void giveBack(T item) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      inHand_ = false;
      if (spares_.size() < slots_.size()) spares_.push_back(std::move(item));
    }
    producerWakes_.notify_all();
  }

  // Either side: no more items pass; those not taken are dropped.
  void stop(std::exception_ptr failure = nullptr) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
      if (!failure_) failure_ = failure;
      for (; count_ > 0; --count_, head_ = (head_ + 1) % slots_.size()) slots_[head_] = T();
    }
    consumerWakes_.notify_all();
    madeRoom();
  }

 private:
  void madeRoom() {
    producerWakes_.notify_all();
    if (roomMade_ != nullptr) roomMade_->ring();
  }

  std::mutex mutex_;
  std::condition_variable producerWakes_;  // room made, an item given back, stopped
  std::condition_variable consumerWakes_;  // an item pushed, closed, stopped
  std::vector<T> slots_;                   // a ring of count_ items from head_
  size_t head_ = 0;
  size_t count_ = 0;
  std::vector<T> spares_;  // given back, at most as many as the slots
  bool inHand_ = false;    // the consumer took an item and has not given it back
  bool closed_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
  Doorbell* roomMade_;
};

}  // namespace mdr
