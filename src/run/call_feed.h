// Reads the calls of the output pass in a thread of its own, a few batches
// ahead of the thread that draws them: reading a log and drawing a bulletin
// each take about half of a long listing's time, and a second core can do one
// while the first does the other. The calls come out in the same order as
// they would from the merge itself, so the bulletin is the same.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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

  // The next call, valid until the following call of next(); nullptr at the end.
  const CallerRecord* next();

 private:
  static constexpr size_t kBatch = 128;
  static constexpr size_t kBatchesAhead = 4;

  void produce();

  std::function<const CallerRecord*()> source_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<CallerRecord>> ready_;  // full batches, oldest first
  bool finished_ = false;                        // the source has no more calls
  bool stopping_ = false;                        // the reader no longer wants any
  std::exception_ptr failure_;
  std::vector<CallerRecord> current_;  // the batch being drawn from
  size_t position_ = 0;
  bool threaded_;
  std::thread thread_;
};

}  // namespace mdr
