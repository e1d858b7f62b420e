#include "log/read_ahead.h"

#include <algorithm>

namespace mdr {

ReadAhead::ReadAhead(const CallReader& reader, std::vector<Log> logs, unsigned threads)
    : reader_(&reader), lanes_(logs.size()) {
  size_t taking = 0;
  for (const Log& log : logs) taking += log.reader != nullptr;
  size_t count = std::min<size_t>(std::max(threads, 1u), std::max<size_t>(taking, 1));
  for (size_t w = 0; w < count; ++w) workers_.push_back(std::make_unique<Worker>());
  // The logs are dealt out in turn, so that each thread has about as many.
  std::vector<std::vector<Lane*>> dealt(count);
  size_t turn = 0;
  for (size_t i = 0; i < logs.size(); ++i) {
    Lane& lane = lanes_[i];
    lane.reader = logs[i].reader;
    lane.last = logs[i].before;
    if (lane.reader == nullptr) {
      lane.ended = true;
      continue;
    }
    lane.worker = workers_[turn].get();
    dealt[turn].push_back(&lane);
    turn = (turn + 1) % count;
  }
  try {
    for (size_t w = 0; w < count; ++w)
      workers_[w]->thread = std::thread([this, w, mine = dealt[w]] { work(*workers_[w], mine); });
  } catch (...) {
    stop();
    throw;
  }
}

ReadAhead::~ReadAhead() {
  stop();
}

bool ReadAhead::fill(Lane& lane, Batch& batch, std::exception_ptr& failure) {
  batch.clear();
  try {
    while (batch.size() < kBatch) {
      if (stopping_.load(std::memory_order_relaxed)) return false;
      Call& call = batch.emplace_back();
      call.start = lane.reader->position();
      call.carried = CarriedFields::of(lane.last);
      bool read;
      try {
        read = reader_->readCall(*lane.reader, lane.last);
      } catch (...) {
        batch.pop_back();  // the calls before it are handed out first, then the failure
        throw;
      }
      if (!read) {
        batch.pop_back();
        return true;
      }
      call.end = lane.reader->position();
      call.record = lane.last;
    }
  } catch (...) {
    failure = std::current_exception();
    return true;
  }
  return false;
}

void ReadAhead::work(Worker& worker, const std::vector<Lane*>& lanes) {
  try {
    readLanes(worker, lanes);
  } catch (...) {
    // Out of memory for a batch: the logs of this thread end in the failure.
    std::exception_ptr failure = std::current_exception();
    {
      std::lock_guard<std::mutex> lock(worker.mutex);
      for (Lane* lane : lanes) {
        if (lane->ended) continue;
        lane->ended = true;
        lane->failure = failure;
      }
    }
    worker.batchReady.notify_all();
  }
}

void ReadAhead::readLanes(Worker& worker, const std::vector<Lane*>& lanes) {
  Batch batch;
  for (;;) {
    bool live = false;
    bool read = false;
    for (Lane* lane : lanes) {
      {
        std::lock_guard<std::mutex> lock(worker.mutex);
        if (stopping_) return;
        if (lane->ended) continue;
        live = true;
        if (lane->ready.size() >= kBatchesAhead) continue;
        if (batch.capacity() == 0 && !worker.spare.empty()) {
          batch = std::move(worker.spare.back());
          worker.spare.pop_back();
        }
      }
      std::exception_ptr failure;
      bool ended = fill(*lane, batch, failure);
      {
        std::lock_guard<std::mutex> lock(worker.mutex);
        if (stopping_) return;
        if (!batch.empty()) lane->ready.push_back(std::move(batch));
        batch = Batch();
        lane->ended = ended;
        lane->failure = failure;
      }
      worker.batchReady.notify_one();
      read = true;
    }
    if (!live) return;
    if (read) continue;
    std::unique_lock<std::mutex> lock(worker.mutex);
    worker.roomMade.wait(lock, [&] {
      return stopping_ || std::any_of(lanes.begin(), lanes.end(), [](const Lane* lane) {
               return !lane->ended && lane->ready.size() < kBatchesAhead;
             });
    });
    if (stopping_) return;
  }
}

const ReadAhead::Call* ReadAhead::take(size_t index) {
  Lane& lane = lanes_[index];
  if (lane.next < lane.current.size()) return &lane.current[lane.next++];
  if (lane.worker == nullptr) return nullptr;
  Worker& worker = *lane.worker;
  {
    std::unique_lock<std::mutex> lock(worker.mutex);
    // Taking the next call ends the use of the one before, the last of this batch.
    if (lane.current.capacity() != 0) worker.spare.push_back(std::move(lane.current));
    lane.current = Batch();
    lane.next = 0;
    worker.batchReady.wait(lock, [&] { return !lane.ready.empty() || lane.ended || stopping_; });
    if (lane.ready.empty()) {
      if (lane.failure) std::rethrow_exception(lane.failure);
      return nullptr;
    }
    lane.current = std::move(lane.ready.front());
    lane.ready.pop_front();
  }
  worker.roomMade.notify_one();
  return &lane.current[lane.next++];
}

void ReadAhead::stop() {
  if (stopping_.exchange(true)) return;
  for (auto& worker : workers_) {
    { std::lock_guard<std::mutex> lock(worker->mutex); }
    worker->roomMade.notify_all();
  }
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
}

}  // namespace mdr
