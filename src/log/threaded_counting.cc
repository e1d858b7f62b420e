/*
 * Delivers the calls of several logs in time order as marks. The reading threads turn log lines
 * into marks through read(), and next() takes those marks and picks the earliest. held_ keeps the
 * mark last taken from each log, so checkpoint() describes the moment just after the latest
 * next().
 */
#include "log/threaded_counting.h"

namespace mdr {

ThreadedCounting::ThreadedCounting(FileSystem& files, const std::vector<NodeLog>& logs,
                                   const CallReader& reader, CallTest filter, unsigned threads,
                                   uint64_t chunkBytes)
    : reader_(&reader),
      filter_(std::move(filter)),
      before_(recordsBefore(logs)),
      states_([&] {
        std::vector<NodeState> states(logs.size(), NodeState::kEmpty);
        // A log without a reader starts closed; if it is the only one, next() returns false at
        // once.
        for (size_t i = 0; i < logs.size(); ++i)
          if (logs[i].reader == nullptr) states[i] = NodeState::kClosed;
        return states;
      }()),
      times_(logs.size(), 0),
      held_(logs.size(), nullptr),
      reading_(
          files, chunkedLogs(logs),
          [this](size_t log, LineReader& from, CallBoundary& at, Mark& mark) {
            return read(log, from, at, mark);
          },
          threads, chunkBytes, kMaxMarksAChunk) {}

bool ThreadedCounting::read(size_t log, LineReader& from, CallBoundary& at, Mark& mark) const {
  // A chunk can begin in the middle of a log, so each call starts from a fresh copy of the log's
  // record, with the fields carried up to this boundary put over it.
  CallerRecord record = before_[log];
  at.carried.restore(record);
  if (!reader_->readCall(from, record)) return false;
  // The mark must take the boundary before `at` moves on: it records where this call starts, not
  // where the next one does.
  mark = {callTime(record), at.position, at.carried, filter_(record)};
  at = {from.position(), CarriedFields::of(record)};
  return true;
}

bool ThreadedCounting::next(bool& shown) {
  if (states_.size() == 1) {
    // As the merge reads one log: straight through, its node left empty.
    if (states_[0] != NodeState::kEmpty) return false;
    held_[0] = reading_.take(0);
    if (held_[0] == nullptr) {
      states_[0] = NodeState::kExhausted;
      return false;
    }
    delivered_ = 0;
    shown = held_[0]->shown;
    return true;
  }
  const size_t best = takeEarliest(states_.data(), times_.data(), states_.size(), [this](size_t i) {
    held_[i] = reading_.take(i);
    if (held_[i] == nullptr) return false;
    times_[i] = held_[i]->time;
    return true;
  });
  // An index equal to the number of logs means that no call was found.
  if (best == states_.size()) return false;
  delivered_ = best;
  shown = held_[best]->shown;
  return true;
}

MergeCheckpoint ThreadedCounting::checkpoint() const {
  MergeCheckpoint checkpoint;
  checkpoint.delivered = delivered_;
  for (size_t i = 0; i < states_.size(); ++i) {
    // A log that holds no mark is told by its state alone; its position 0 says nothing.
    if (const Mark* mark = held_[i])
      checkpoint.nodes.push_back({states_[i], mark->start, mark->carried});
    else
      checkpoint.nodes.push_back({states_[i], 0, {}});
  }
  return checkpoint;
}

}  // namespace mdr
