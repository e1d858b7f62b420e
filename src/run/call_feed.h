// Reads the calls of the output pass in a thread of its own, a batch at a
// time, a few batches ahead of the thread that pages them: reading a log and
// drawing a bulletin each take a good part of a long listing's time, and
// other cores can do one while the first does the other. With drawers, a few
// more threads draw what showing each batch writes as it passes
// (draw/batch_drawer.h), the batches dealt to them in turn and taken back in
// the same turn. The calls come out in the same order as they would from the
// merge itself, so the bulletin is the same.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/bounded_queue.h"
#include "common/caller_record.h"
#include "common/concurrency.h"
#include "common/totals_table.h"
#include "draw/batch_drawer.h"
#include "draw/page_writer.h"

namespace mdr {

class CallFeed {
 public:
  struct Batch {
    std::vector<CallerRecord> calls;
    // What drawing it ahead starts from: the calls shown before it, the last
    // of them and the sums of the ones before that.
    uint32_t shownBefore = 0;
    CallerRecord previous;
    TotalsTable totalsBeforePrevious;
    DrawnShows drawn;  // drawn ahead, or not
  };

  // `next` gives the next call to show, or nullptr at the end; it runs in the
  // feed's thread, and nothing else may touch what it reads while the feed
  // lives. In one thread there is no feed thread: next() asks `next`. With
  // `drawers` threads besides, what showing each batch writes is drawn ahead
  // as `pages` would draw it, the calls being the 1st, 2nd... it shows.
  CallFeed(std::function<const CallerRecord*()> next, Concurrency concurrency,
           const PageWriter* pages = nullptr, uint16_t tableWidth = 0, unsigned drawers = 0);
  ~CallFeed();
  CallFeed(const CallFeed&) = delete;
  CallFeed& operator=(const CallFeed&) = delete;

  // The next calls, valid until the following call of next(); nullptr at the
  // end. Throws what `next` threw, after the calls it gave before.
  const Batch* next();

 private:
  // A batch with what it draws weighs some fifty kilobytes.
  static constexpr size_t kBatch = 64;
  static constexpr size_t kBatchesAhead = 4;
  struct Drawer {
    Drawer(const PageWriter& pages, uint16_t tableWidth) : drawer(pages.rows(), tableWidth) {}
    BoundedQueue<Batch> undrawn{1};
    BoundedQueue<Batch> drawn{1};
    BatchDrawer drawer;
    std::thread thread;
  };

  // Fills `batch` with the next calls; true when no call follows them.
  bool fill(Batch& batch);
  void produce();
  void draw(Drawer& drawer);
  // Where batch `number` goes from the feed's thread, and where it is taken from.
  BoundedQueue<Batch>& filledQueue(uint64_t number) {
    return drawers_.empty() ? batches_ : drawers_[number % drawers_.size()]->undrawn;
  }
  BoundedQueue<Batch>& takenQueue(uint64_t number) {
    return drawers_.empty() ? batches_ : drawers_[number % drawers_.size()]->drawn;
  }
  void stop();

  std::function<const CallerRecord*()> source_;
  BoundedQueue<Batch> batches_{kBatchesAhead};  // without drawers
  std::vector<std::unique_ptr<Drawer>> drawers_;
  // The feed's thread's: the calls given so far, their sums, the last of them
  // and the sums before it, which the next batch's drawer starts from.
  uint32_t shown_ = 0;
  TotalsTable totals_;
  CallerRecord last_;
  TotalsTable totalsBeforeLast_;
  // The taker's.
  Batch current_;
  uint64_t taken_ = 0;
  bool ended_ = false;  // in one thread
  std::exception_ptr failure_;
  std::thread thread_;  // none in one thread
};

}  // namespace mdr
