/*
 * Prepares node logs for chunked reading, and reads a log's next call into its slot on demand.
 */
#include "log/node_calls.h"

namespace mdr {

std::vector<ChunkedLog> chunkedLogs(const std::vector<NodeLog>& logs) {
  std::vector<ChunkedLog> chunked(logs.size());
  for (size_t i = 0; i < logs.size(); ++i) {
    const NodeLog& log = logs[i];
    // The default entry stays in place, so that indexes match those of `logs`.
    if (log.reader == nullptr) continue;
    chunked[i] = {log.path,
                  {log.reader->position(), CarriedFields::of(log.before)},
                  log.reader->limit(),
                  log.reader};
  }
  return chunked;
}

std::vector<CallerRecord> recordsBefore(const std::vector<NodeLog>& logs) {
  std::vector<CallerRecord> records;
  for (const NodeLog& log : logs) records.push_back(log.before);
  return records;
}

const LoggedCall* ReadWhenTaken::take(size_t index) {
  Slot& slot = slots_[index];
  if (slot.reader == nullptr) return nullptr;
  if (!slot.call->readNext(*reader_, *slot.reader)) {
    // Set only when the read returns false: a read that throws leaves tail at nullptr.
    ended_[index] = true;
    return nullptr;
  }
  return slot.call;
}

}  // namespace mdr
