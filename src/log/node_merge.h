// Hands out the calls of up to 16 node logs in time order. Each node keeps at
// most one call read ahead, in its own slot; no list of calls is ever held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/caller_record.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "log/call_reader.h"
#include "log/read_ahead.h"

namespace mdr {

enum class NodeState : uint8_t {
  kEmpty,      // the slot's call was delivered; the next one has to be read
  kPending,    // the slot holds a call not yet delivered
  kExhausted,  // the log has no further call
  kClosed,     // the log did not open
};

// Where the merge stood just after it delivered a call: enough to read every
// slot again exactly as it was, without the calls before it.
struct MergeCheckpoint {
  struct Node {
    NodeState state = NodeState::kClosed;
    uint64_t callStart = 0;  // where the slot's call begins in its log
    CarriedFields carried;   // what that call took over from the one before
  };
  std::vector<Node> nodes;
  size_t delivered = 0;  // the node whose call was just delivered

  // Whether node `i` held a call there, which a resumed pass reads again.
  bool holdsCall(size_t i) const { return nodes[i].state == NodeState::kPending || i == delivered; }
};

class NodeMerge {
 public:
  explicit NodeMerge(const CallReader& reader);
  ~NodeMerge();

  // Opens the logs, one per node in order; a log that does not open takes no
  // part. Returns how many opened.
  size_t open(FileSystem& files, const std::vector<std::string>& paths);

  // The next call in time order, or nullptr when no node has a call left. The
  // call stays in its slot until the next call to nextCall.
  const CallerRecord* nextCall();

  // With more than one log: from here on the logs are read ahead of the merge
  // in up to `threads` threads, until the pass ends or one of the calls below
  // changes where the logs are read. The calls come out the same. A call
  // delivered before is not to be used after this.
  void readAhead(unsigned threads);

  // Back to the start for the second pass: every slot as before its first call,
  // and every log cut at the length it had when the first pass reached its end,
  // so that both passes see the same calls while the board goes on writing.
  void rewind();

  // Every log ends where it ends now, whatever the board still writes to it:
  // for a second pass that starts before the first one reached the end.
  void limitToCurrentLengths();

  // The state after the call nextCall last delivered.
  MergeCheckpoint checkpoint() const;
  // After a rewind: goes straight to `checkpoint`, reading its calls again with
  // `reader`, and returns the call that was delivered there. The calls that
  // follow are exactly those that followed it before. A log that cannot be
  // read again ends there (and when that is the delivered call's, the next
  // call is returned).
  const CallerRecord* resume(const MergeCheckpoint& checkpoint, const CallReader& reader);

  NodeState state(size_t node) const { return states_[node]; }
  // Why the log of `node` (from 0) did not open: LineReader::openError.
  int openError(size_t node) const { return nodes_[node]->reader.openError(); }

 private:
  struct Node {
    LineReader reader;
    CallerRecord slot;
    uint64_t callStart = 0;
    CarriedFields carried;
  };

  bool readInto(Node& node);
  // Takes the logs back from the threads reading ahead, each standing just
  // after the last call the merge took from it, as if it had read them itself.
  void finishReadingAhead();
  // Where a call stands in time: year, month, day, hour and minute, packed so
  // that one comparison of the numbers orders the calls.
  static uint64_t timeKey(const CallerRecord& call);

  const CallReader* reader_;
  std::vector<std::unique_ptr<Node>> nodes_;
  // Side by side rather than in the nodes, so that choosing the next call
  // reads two short arrays instead of sixteen scattered nodes.
  std::vector<NodeState> states_;
  std::vector<uint64_t> keys_;  // the time of each pending node's call
  size_t delivered_ = 0;
  // While the logs are read ahead: the call each node holds, and the calls
  // the nodes held when the reading ahead began.
  std::unique_ptr<ReadAhead> ahead_;
  bool readingAhead_ = false;
  std::vector<const ReadAhead::Call*> held_;
  std::vector<ReadAhead::Call> taken_;
};

}  // namespace mdr
