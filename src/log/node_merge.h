// Hands out the calls of up to 16 node logs in time order. Each node holds
// at most one call read ahead, in its own slot; no list of calls is ever held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/caller_record.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "log/call_reader.h"
#include "log/node_calls.h"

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
  bool holdsCall(size_t i) const {
    return nodes[i].state == NodeState::kPending ||
           (i == delivered && nodes[i].state == NodeState::kEmpty);
  }
};

class NodeMerge {
 public:
  explicit NodeMerge(const CallReader& reader);

  // Opens the logs, one per node in order; a log that does not open takes no
  // part. Returns how many opened.
  size_t open(FileSystem& files, const std::vector<std::string>& paths);

  // The next call in time order, or nullptr when no node has a call left. The
  // call stays valid until the merge is next called, checkpoint() and state()
  // aside.
  const CallerRecord* nextCall();
  // The call nextCall last delivered, with where it stands in its log; valid
  // as long as that call.
  const LoggedCall& delivered() const { return *held_[delivered_]; }

  // With more than one log: from here on the logs are read ahead of the merge
  // in up to `threads` threads, until the pass ends or one of the calls below
  // changes where the logs are read. The calls come out the same.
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
    // The node's call when it is read as it is taken; the call it held when
    // its log last changed hands; or the record its first call is read over.
    LoggedCall slot;
  };

  bool live(size_t i) const {
    return states_[i] != NodeState::kClosed && states_[i] != NodeState::kExhausted;
  }
  // Takes the logs back from where their calls came from, each standing just
  // after the call its node holds, as if the merge had read them itself.
  void takeBack();
  void putReadersBack();
  // The logs to read ahead, from the calls the nodes hold.
  std::vector<NodeLog> logsToRead() const;
  // From here on each log is read into its node's slot as its calls are taken.
  void readWhenTaken();
  // Where a call stands in time: year, month, day, hour and minute, packed so
  // that one comparison of the numbers orders the calls.
  static uint64_t timeKey(const CallerRecord& call);

  const CallReader* reader_;
  std::vector<std::unique_ptr<Node>> nodes_;
  // Side by side rather than in the nodes, so that choosing the next call
  // reads short arrays instead of sixteen scattered nodes.
  std::vector<NodeState> states_;
  std::vector<uint64_t> keys_;           // the time of each pending node's call
  std::vector<const LoggedCall*> held_;  // each live node's call: its slot, or read ahead
  size_t delivered_ = 0;
  // Declared after the nodes, so that threads reading their logs stop first.
  std::unique_ptr<NodeCalls> calls_;
};

}  // namespace mdr
