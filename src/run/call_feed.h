// Reads the calls of the output pass in a thread of its own, a few batches
// ahead of the thread that draws them: reading a log and drawing a bulletin
// each take about half of a long listing's time, and a second core can do one
// while the first does the other. The calls come out in the same order as
// they would from the merge itself, so the bulletin is the same.
#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "common/bounded_queue.h"
#include "common/caller_record.h"
#include "common/concurrency.h"

namespace mdr {

class CallFeed {
 public:
  // `next` gives the next call to draw, or nullptr at the end; it runs in the
  // feed's thread, and nothing else may touch what it reads while the feed
  // lives. In one thread there is no feed thread: next() asks `next`.
  CallFeed(std::function<const CallerRecord*()> next, Concurrency concurrency);
  ~CallFeed();
  CallFeed(const CallFeed&) = delete;
  CallFeed& operator=(const CallFeed&) = delete;

  // The next call, valid until the following call of next(); nullptr at the
  // end. Throws what `next` threw, after the calls it gave before.
  const CallerRecord* next();

 private:
  using Batch = std::vector<CallerRecord>;
  static constexpr size_t kBatch = 128;
  static constexpr size_t kBatchesAhead = 4;

  void produce();

  std::function<const CallerRecord*()> source_;
  BoundedQueue<Batch> batches_{kBatchesAhead};
  Batch current_;  // the batch being drawn from
  size_t position_ = 0;
  std::thread thread_;  // none in one thread
};

}  // namespace mdr
