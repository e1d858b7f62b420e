// The calls of a counting pass, read in threads. The pass needs of each call
// only its time, whether it is shown and where it stands, so the threads that
// read the logs test each call as they read it and keep those few bytes: the
// merge then puts a few bytes a call in order, where it would put whole
// records. Each log is read in chunks (chunked_reading.h), so that one log
// keeps as many cores busy as sixteen do.
//
// What must stay equal to MergedCounting over a NodeMerge: the calls in the
// same order, each shown or not alike, and the same checkpoint after each.
// Both merges take their order from takeEarliest(); the tests compare the two.
#pragma once

#include <cstdint>
#include <vector>

#include "common/file_system.h"
#include "log/call_reader.h"
#include "log/chunked_reading.h"
#include "log/counting_calls.h"
#include "log/node_calls.h"
#include "log/node_merge.h"

namespace mdr {

class ThreadedCounting : public CountingCalls {
 public:
  // Reads `logs` (NodeMerge::logs()) with `reader` in `threads` threads, in
  // chunks of about `chunkBytes`. The logs' own readers are used in the
  // thread that takes the calls, and nothing else may use them meanwhile.
  ThreadedCounting(FileSystem& files, const std::vector<NodeLog>& logs, const CallReader& reader,
                   CallTest filter, unsigned threads, uint64_t chunkBytes);

  bool next(bool& shown) override;
  MergeCheckpoint checkpoint() const override;

 private:
  // What the count keeps of a call.
  struct Mark {
    uint64_t time = 0;  // callTime()
    uint64_t start = 0;
    CarriedFields carried;
    bool shown = false;
    CallBoundary before() const { return {start, carried}; }
  };

  bool read(size_t log, LineReader& from, CallBoundary& at, Mark& mark) const;

  // About four times what a chunk of a busy board's log holds.
  static constexpr size_t kMaxMarksAChunk = 4096;

  const CallReader* reader_;
  CallTest filter_;
  std::vector<CallerRecord> before_;  // each log's record, which its calls are read over
  std::vector<NodeState> states_;
  std::vector<uint64_t> times_;
  std::vector<const Mark*> held_;
  size_t delivered_ = 0;
  // Last, so that its threads stop before what they read with goes.
  ChunkedReading<Mark> reading_;
};

}  // namespace mdr
