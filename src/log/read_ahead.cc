#include "log/read_ahead.h"

#include <algorithm>
#include <utility>

namespace mdr {

ReadAhead::ReadAhead(const CallReader& reader, const std::vector<NodeLog>& logs, unsigned threads)
    : reader_(&reader) {
  size_t taking = 0;
  for (const NodeLog& log : logs) taking += log.reader != nullptr;
  size_t count = std::min<size_t>(std::max(threads, 1u), std::max<size_t>(taking, 1));
  for (size_t w = 0; w < count; ++w) workers_.push_back(std::make_unique<Worker>());
  // The logs are dealt out in turn, so that each thread has about as many.
  size_t turn = 0;
  for (const NodeLog& log : logs) {
    Worker* worker = log.reader != nullptr ? workers_[turn].get() : nullptr;
    lanes_.push_back(std::make_unique<Lane>(log, worker != nullptr ? &worker->roomMade : nullptr));
    if (worker == nullptr) {
      lanes_.back()->batches.close();
      continue;
    }
    worker->lanes.push_back(lanes_.back().get());
    turn = (turn + 1) % count;
  }
  try {
    for (auto& worker : workers_)
      worker->thread = std::thread([this, mine = worker.get()] { work(*mine); });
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
  batch.reserve(kBatch);
  bool ended = false;
  try {
    while (batch.size() < kBatch) {
      if (stopping_.load(std::memory_order_relaxed)) break;
      // Each call is read over the one before it.
      batch.push_back(batch.empty() ? lane.last : batch.back());
      bool read;
      try {
        read = batch.back().readNext(*reader_, *lane.reader);
      } catch (...) {
        batch.pop_back();  // the calls before it are handed out first, then the failure
        throw;
      }
      if (!read) {
        batch.pop_back();
        ended = true;
        break;
      }
    }
  } catch (...) {
    failure = std::current_exception();
    ended = true;
  }
  if (!batch.empty()) lane.last = batch.back();
  return ended;
}

void ReadAhead::work(Worker& worker) {
  try {
    readLanes(worker);
  } catch (...) {
    // Out of memory for a batch: the logs of this thread end in the failure.
    for (Lane* lane : worker.lanes)
      if (!lane->ended) lane->batches.close(std::current_exception());
  }
}

void ReadAhead::readLanes(Worker& worker) {
  Batch batch;
  for (;;) {
    // Rung after this, the bell ends the wait below: no room made is missed.
    const uint64_t rings = worker.roomMade.rings();
    bool live = false;
    bool read = false;
    for (Lane* lane : worker.lanes) {
      if (stopping_) return;
      if (lane->ended) continue;
      live = true;
      if (!lane->batches.hasRoom()) continue;
      if (batch.capacity() == 0) lane->batches.takeSpare(batch);
      std::exception_ptr failure;
      lane->ended = fill(*lane, batch, failure);
      if (!batch.empty() && !lane->batches.push(batch)) return;
      if (lane->ended) lane->batches.close(failure);
      read = true;
    }
    if (!live) return;
    if (!read) worker.roomMade.waitPast(rings);
  }
}

const LoggedCall* ReadAhead::take(size_t index) {
  Lane& lane = *lanes_[index];
  if (lane.next < lane.current.size()) return &lane.current[lane.next++];
  // Taking the next call ends the use of the one before, the last of this batch.
  if (!lane.current.empty()) lane.batches.giveBack(std::exchange(lane.current, {}));
  lane.next = 0;
  if (!lane.batches.pop(lane.current)) return nullptr;
  return &lane.current[lane.next++];
}

void ReadAhead::stop() {
  stopping_ = true;
  for (auto& lane : lanes_) lane->batches.stop();
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
}

}  // namespace mdr
