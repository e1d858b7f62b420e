// Reads the calls of node logs ahead of the merge, in a few threads of their
// own: reading calls is most of a pass's work, and each log's calls follow
// from that log alone. Each log is read in chunks (chunked_reading.h), so
// that one log keeps several cores busy as well as sixteen do.
#pragma once

#include <cstdint>
#include <vector>

#include "common/caller_record.h"
#include "common/file_system.h"
#include "log/call_reader.h"
#include "log/chunked_reading.h"
#include "log/node_calls.h"

namespace mdr {

class ReadAhead : public NodeCalls {
 public:
  // Starts up to `threads` threads, each reading chunks of about `chunkBytes`
  // of any of the logs, from where their readers stand to where they end.
  ReadAhead(FileSystem& files, const CallReader& reader, const std::vector<NodeLog>& logs,
            unsigned threads, uint64_t chunkBytes, ChunkOrder order = ChunkOrder::kAtOnce);

  const LoggedCall* take(size_t index) override { return reading_.take(index); }
  const LoggedCall* tail(size_t index) const override { return reading_.tail(index); }

 private:
  // Whole calls weigh a few hundred bytes each.
  static constexpr size_t kMaxCallsAChunk = 256;

  const CallReader* reader_;
  std::vector<CallerRecord> before_;  // each log's record, which its calls are read over
  ChunkedReading<LoggedCall> reading_;
};

}  // namespace mdr
