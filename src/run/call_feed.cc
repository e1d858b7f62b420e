/*
 * Hands out calls in batches, read either on demand or by a thread that runs ahead. With drawers,
 * batch n goes through the queues of drawer n modulo their count, both on the way in and on the
 * way out, which keeps the order without sorting. Used batches travel back through the same queues
 * to be refilled, and the end or a failure travels forward by closing them.
 */
#include "run/call_feed.h"

#include <exception>
#include <utility>

namespace mdr {

CallFeed::CallFeed(std::function<const CallerRecord*()> next, Concurrency concurrency,
                   const PageWriter* pages, uint16_t tableWidth, unsigned drawers)
    : source_(std::move(next)) {
  if (!concurrency.threaded()) return;
  try {
    if (pages != nullptr)
      for (unsigned i = 0; i < drawers; ++i)
        drawers_.push_back(std::make_unique<Drawer>(*pages, tableWidth));
    // The drawers are all in place before a thread starts, since the feed's thread picks its queue
    // by their count.
    for (auto& drawer : drawers_)
      drawer->thread = std::thread([this, mine = drawer.get()] { draw(*mine); });
    thread_ = std::thread([this] { produce(); });
  } catch (...) {
    // The destructor does not run when a constructor throws, and destroying a joinable thread
    // would end the process.
    stop();
    throw;
  }
}

CallFeed::~CallFeed() {
  stop();
}

void CallFeed::stop() {
  batches_.stop();
  for (auto& drawer : drawers_) {
    drawer->undrawn.stop();
    drawer->drawn.stop();
  }
  if (thread_.joinable()) thread_.join();
  for (auto& drawer : drawers_)
    if (drawer->thread.joinable()) drawer->thread.join();
}

bool CallFeed::fill(Batch& batch) {
  batch.calls.clear();
  batch.calls.reserve(kBatch);
  batch.shownBefore = shown_;
  if (!drawers_.empty() && shown_ > 0) {
    batch.previous = last_;
    batch.totalsBeforePrevious = totalsBeforeLast_;
  }
  bool ended = false;
  while (!ended && batch.calls.size() < kBatch) {
    // A throw here skips the sums below, but both callers end the feed then, so no later batch
    // starts from them.
    const CallerRecord* call = source_();
    if (call == nullptr)
      ended = true;
    else
      batch.calls.push_back(*call);
  }
  shown_ += static_cast<uint32_t>(batch.calls.size());
  if (!drawers_.empty() && !batch.calls.empty()) {
    for (size_t i = 0; i < batch.calls.size(); ++i) {
      // Taken just before the last call is added: after a first batch of 64, these are the sums of
      // 63 calls, and last_ is the 64th.
      if (i + 1 == batch.calls.size()) totalsBeforeLast_ = totals_;
      PageWriter::addToTotals(totals_, batch.calls[i]);
    }
    last_ = batch.calls.back();
  }
  return ended;
}

void CallFeed::produce() {
  Batch batch;
  for (uint64_t number = 0;; ++number) {
    BoundedQueue<Batch>& queue = filledQueue(number);
    std::exception_ptr failure;
    bool ended;
    try {
      queue.takeSpare(batch);
      ended = fill(batch);
    } catch (...) {
      failure = std::current_exception();
      ended = true;
    }
    // The calls read before a failure are drawn before it comes.
    const bool pushed = !batch.calls.empty();
    if (pushed && !queue.push(batch)) return;
    if (ended) {
      // The taker looks for the next batch where it would have come.
      BoundedQueue<Batch>& last = filledQueue(pushed ? number + 1 : number);
      last.close(failure);
      for (auto& drawer : drawers_)
        if (&drawer->undrawn != &last) drawer->undrawn.close();
      return;
    }
  }
}

void CallFeed::draw(Drawer& drawer) {
  Batch batch;
  try {
    while (drawer.undrawn.pop(batch)) {
      drawer.drawer.draw(batch.shownBefore, batch.shownBefore > 0 ? &batch.previous : nullptr,
                         batch.totalsBeforePrevious, batch.calls, batch.drawn);
      if (!drawer.drawn.push(batch)) return;
      // What the taker gave back goes to the feed's thread to be filled again.
      Batch spare;
      if (drawer.drawn.takeSpare(spare)) drawer.undrawn.giveBack(std::move(spare));
    }
    drawer.drawn.close();
  } catch (...) {
    drawer.drawn.close(std::current_exception());
  }
}

const CallFeed::Batch* CallFeed::next() {
  if (!thread_.joinable()) {
    // In one thread, a batch is filled when it is asked for; the calls read
    // before a failure come before it.
    current_.calls.clear();
    if (!ended_) {
      try {
        ended_ = fill(current_);
      } catch (...) {
        failure_ = std::current_exception();
        ended_ = true;
      }
    }
    // If the source fails after 300 calls, four batches of 64 and one of 44 come out first, and
    // the sixth call throws, as does each one after it.
    if (!current_.calls.empty()) return &current_;
    if (failure_) std::rethrow_exception(failure_);
    return nullptr;
  }
  // taken_ has already moved past the batch in hand, so that one came from the queue of taken_ -
  // 1. Before the first batch current_ is empty and nothing is given back.
  if (!current_.calls.empty()) takenQueue(taken_ - 1).giveBack(std::exchange(current_, {}));
  if (!takenQueue(taken_).pop(current_)) return nullptr;
  ++taken_;
  return &current_;
}

}  // namespace mdr
