// Reads the calls of several node logs ahead of the merge, in a few threads
// of their own. Reading calls is nearly all of a counting pass's work, and
// each log's calls follow from that log alone: while the merge puts the calls
// of sixteen logs in order, other cores read them.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "common/bounded_queue.h"
#include "log/call_reader.h"
#include "log/node_calls.h"

namespace mdr {

class ReadAhead : public NodeCalls {
 public:
  // Starts up to `threads` threads, each reading some of the logs from where
  // their readers stand.
  ReadAhead(const CallReader& reader, const std::vector<NodeLog>& logs, unsigned threads);
  // Ends the reading. The calls taken last stay valid until then.
  ~ReadAhead() override;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  const LoggedCall* take(size_t index) override;

 private:
  // Small enough that sixteen logs read ahead weigh little on memory.
  static constexpr size_t kBatch = 32;
  static constexpr size_t kBatchesAhead = 2;  // per log, besides the one being taken from

  using Batch = std::vector<LoggedCall>;
  struct Lane {
    Lane(const NodeLog& log, Doorbell* roomMade)
        : reader(log.reader), last(log.before), batches(kBatchesAhead, roomMade) {}
    LineReader* reader;
    // The worker's:
    LoggedCall last;     // the call read last
    bool ended = false;  // no batch follows those pushed
    BoundedQueue<Batch> batches;
    // The taker's:
    Batch current;
    size_t next = 0;
  };
  struct Worker {
    Doorbell roomMade;  // a log of this worker may take another batch
    std::vector<Lane*> lanes;
    std::thread thread;
  };

  void work(Worker& worker);
  void readLanes(Worker& worker);
  // Reads the lane's next batch into `batch`; true when the log ended with it.
  bool fill(Lane& lane, Batch& batch, std::exception_ptr& failure);
  void stop();

  const CallReader* reader_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::atomic<bool> stopping_{false};
};

}  // namespace mdr
