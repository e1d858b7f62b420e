// Hands out the calls of up to 16 node logs in time order. Each node holds
// at most one call read ahead, in its own slot; no list of calls is ever held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/caller_record.h"
#include "common/concurrency.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "log/call_reader.h"
#include "log/chunked_reading.h"
#include "log/node_calls.h"

namespace mdr {

enum class NodeState : uint8_t {
  kEmpty,      // the slot's call was delivered; the next one has to be read
  kPending,    // the slot holds a call not yet delivered
  kExhausted,  // the log has no further call
  kClosed,     // the log did not open
};

// Where a call stands in time: year, month, day, hour and minute, packed so
// that one comparison of the numbers orders the calls.
inline uint64_t callTime(const CallerRecord& call) {
  return uint64_t{call.year} << 48 | uint64_t{call.month} << 40 | uint64_t{call.day} << 32 |
         uint64_t{call.onHour} << 16 | call.onMin;
}

// The merge's order, in one place for every merge of node logs: each node in
// turn, one whose call was taken reads its next (`read(i)`: true, with the
// call's time in times[i], or false at the end of its log) and takes part in
// the same step; of the nodes that hold a call the earliest goes next, the
// lower node on equal times, and is left empty. Returns that node, or `count`
// when none holds a call.
template <typename Read>
size_t takeEarliest(NodeState* states, uint64_t* times, size_t count, Read&& read) {
  size_t best = count;
  uint64_t bestTime = 0;
  for (size_t i = 0; i < count; ++i) {
    if (states[i] == NodeState::kEmpty)
      states[i] = read(i) ? NodeState::kPending : NodeState::kExhausted;
    if (states[i] == NodeState::kPending && (best == count || times[i] < bestTime)) {
      best = i;
      bestTime = times[i];
    }
  }
  if (best < count) states[best] = NodeState::kEmpty;
  return best;
}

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
  // Once nextCall found no further call in the log of `node`: the read that
  // found none, as far as it got (a reader that notes what it reads notes it
  // there), or nullptr. Valid until the merge next changes where the logs are read.
  const LoggedCall* tail(size_t node) const {
    return states_[node] == NodeState::kExhausted ? calls_->tail(node) : nullptr;
  }

  // From here on the logs are read ahead of the merge in up to `threads`
  // threads, in chunks of about `chunkBytes`, until the pass ends or one of
  // the calls below changes where the logs are read. Each log is read up to
  // where it ends now, unless it was limited before. The calls come out the
  // same; with ChunkOrder::kEachLogInOrder the reader reads each exactly once.
  void readAhead(unsigned threads, uint64_t chunkBytes = Concurrency{}.chunkBytes,
                 ChunkOrder order = ChunkOrder::kAtOnce);

  // Each log as its next calls are read, for reading them elsewhere (a first
  // pass in threads) while nothing is taken from the merge: its reader, its
  // node's record and its path, or no reader when it takes no part. Each is
  // read up to where it ends now, unless it was limited before.
  std::vector<NodeLog> logs();

  // Back to the start for the second pass: every slot as before its first call,
  // and every log cut at the length it had when the first pass reached its end,
  // so that both passes see the same calls while the board goes on writing.
  void rewind();

  // Every log ends where it ends now, whatever the board still writes to it:
  // for a second pass that starts before the first one reached the end.
  void limitToCurrentLengths();
  // How many bytes of the logs are left to read, each up to where it ends.
  uint64_t bytesLeft();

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
  // From here on each log is read into its node's slot as its calls are taken.
  void readWhenTaken();
  const CallReader* reader_;
  FileSystem* files_ = nullptr;
  std::vector<std::string> paths_;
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
