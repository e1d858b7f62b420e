// Where the merge takes each node's calls from: read one by one as they are
// taken, or read ahead in threads (read_ahead.h). Both give every log's calls
// exactly as a reader taking them one by one from that log would.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "log/call_reader.h"
#include "log/chunked_reading.h"

namespace mdr {

// A log as its next calls are read: from where its reader stands, up to
// where the reader's input ends, over the record of the call before.
struct NodeLog {
  LineReader* reader = nullptr;  // none: the log takes no part
  CallerRecord before;           // the record its next call is read over
  std::string path;              // where other threads open it
};

// The same logs as chunked reading takes them, and the records each one's
// calls are read over.
std::vector<ChunkedLog> chunkedLogs(const std::vector<NodeLog>& logs);
std::vector<CallerRecord> recordsBefore(const std::vector<NodeLog>& logs);

class NodeCalls {
 public:
  virtual ~NodeCalls() = default;
  // The next call of log `index`, or nullptr when it has no further call (the
  // reader then stands at the log's end). The call stays valid until the next
  // take from the same log. Throws what reading the log threw.
  //
  // Each log's reader is the source's while it lives; once it is gone, each
  // stands wherever the source left it, so the taker puts it back where its
  // own calls end.
  virtual const LoggedCall* take(size_t index) = 0;
  // Once take(index) gave nullptr: the call that the read which found no
  // further call read into, as far as it got (for a reader that notes what
  // it reads on the way), or nullptr when no such read was made. Valid as
  // long as the source.
  virtual const LoggedCall* tail(size_t index) const = 0;
};

// Reads each call when it is taken, in the taker's thread, straight into the
// slot its log is given, over the call there.
class ReadWhenTaken : public NodeCalls {
 public:
  struct Slot {
    LineReader* reader = nullptr;  // none: the log takes no part
    LoggedCall* call = nullptr;
  };
  ReadWhenTaken(const CallReader& reader, std::vector<Slot> slots)
      : reader_(&reader), slots_(std::move(slots)), ended_(slots_.size(), false) {}
  const LoggedCall* take(size_t index) override;
  const LoggedCall* tail(size_t index) const override {
    return ended_[index] ? slots_[index].call : nullptr;
  }

 private:
  const CallReader* reader_;
  std::vector<Slot> slots_;
  std::vector<bool> ended_;  // a read found no further call
};

}  // namespace mdr
