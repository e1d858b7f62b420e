// Hands out the calls of up to 16 node logs in time order. Each node keeps at
// most one call read ahead, in its own slot; no list of calls is ever held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "log/log_parser.h"

namespace mdr {

enum class NodeState : uint8_t {
  kEmpty,      // the slot's call was delivered; the next one has to be read
  kPending,    // the slot holds a call not yet delivered
  kExhausted,  // the log has no further call
  kClosed,     // the log did not open
};

class NodeMerge {
 public:
  explicit NodeMerge(const LogParser& parser);

  // Opens the logs, one per node in order; a log that does not open takes no
  // part. Returns how many opened.
  size_t open(const std::vector<std::string>& paths);

  // The next call in time order, or nullptr when no node has a call left. The
  // call stays in its slot until the next call to nextCall.
  const CallerRecord* nextCall();

  // Back to the start for the second pass: every slot as before its first call,
  // and every log cut at the length it had when the first pass reached its end,
  // so that both passes see the same calls while the board goes on writing.
  void rewind();

  NodeState state(size_t node) const { return nodes_[node]->state; }

 private:
  struct Node {
    LineReader reader;
    CallerRecord slot;
    NodeState state = NodeState::kEmpty;
  };

  static bool earlier(const CallerRecord& a, const CallerRecord& b);

  const LogParser& parser_;
  std::vector<std::unique_ptr<Node>> nodes_;
};

}  // namespace mdr
