// Reads the calls of several node logs ahead of the merge, in a few threads
// of their own. Reading calls is nearly all of a counting pass's work, and
// each log's calls follow from that log alone: while the merge puts the calls
// of sixteen logs in order, other cores read them. Every log's calls come out
// exactly as a reader taking them one by one from that log would give them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "log/call_reader.h"

namespace mdr {

class ReadAhead {
 public:
  struct Call {
    CallerRecord record;
    uint64_t start = 0;     // where the call begins in its log
    uint64_t end = 0;       // where the call after it would begin
    CarriedFields carried;  // what the call took over from the one before it
  };
  struct Log {
    LineReader* reader = nullptr;  // none: the log takes no part
    CallerRecord before;           // the record its next call is read over
  };

  // Starts up to `threads` threads, each reading some of the logs from where
  // their readers stand. Nothing else may touch those readers until stop().
  ReadAhead(const CallReader& reader, std::vector<Log> logs, unsigned threads);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next call of log `index`, or nullptr when it has no further call (the
  // reader then stands at the log's end). The call stays valid until the next
  // take from the same log. Throws what reading the log threw.
  const Call* take(size_t index);

  // Ends the reading; every reader stays wherever its thread left it, so the
  // taker puts it back where its own calls end. The calls taken stay valid.
  void stop();

 private:
  // Small enough that sixteen logs read ahead weigh little on memory.
  static constexpr size_t kBatch = 32;
  static constexpr size_t kBatchesAhead = 2;  // per log, besides the one being taken from

  using Batch = std::vector<Call>;
  struct Worker {
    std::mutex mutex;
    std::condition_variable roomMade;    // a log of this worker may take another batch
    std::condition_variable batchReady;  // a log of this worker has one
    std::vector<Batch> spare;            // batches given back, kept for their memory
    std::thread thread;
  };
  struct Lane {
    LineReader* reader = nullptr;
    CallerRecord last;  // the worker's: the call read last
    Worker* worker = nullptr;
    // Under the worker's mutex:
    std::deque<Batch> ready;
    bool ended = false;  // no batch follows those ready
    std::exception_ptr failure;
    // The taker's:
    Batch current;
    size_t next = 0;
  };

  void work(Worker& worker, const std::vector<Lane*>& lanes);
  void readLanes(Worker& worker, const std::vector<Lane*>& lanes);
  // Reads the lane's next batch into `batch`; true when the log ended with it.
  bool fill(Lane& lane, Batch& batch, std::exception_ptr& failure);

  const CallReader* reader_;
  std::vector<Lane> lanes_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<bool> stopping_{false};
};

}  // namespace mdr
