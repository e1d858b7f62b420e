#include "log/node_merge.h"

#include <system_error>

namespace mdr {

namespace {

// A busy board's logs are read twice per run: large blocks, but not so large
// that sixteen of them weigh on memory.
size_t blockSizeFor(size_t logCount) {
  return logCount <= 4 ? 256 * 1024 : 128 * 1024;
}

}  // namespace

NodeMerge::NodeMerge(const CallReader& reader) : reader_(&reader) {}

NodeMerge::~NodeMerge() {
  // The threads reading ahead use the nodes' readers: they stop first.
  ahead_.reset();
}

size_t NodeMerge::open(FileSystem& files, const std::vector<std::string>& paths) {
  finishReadingAhead();
  ahead_.reset();
  nodes_.clear();
  states_.assign(paths.size(), NodeState::kEmpty);
  keys_.assign(paths.size(), 0);
  size_t opened = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    auto node = std::make_unique<Node>();
    node->reader = LineReader(blockSizeFor(paths.size()));
    node->slot = startOfRunRecord(static_cast<uint8_t>(i + 1));
    if (node->reader.open(files, paths[i]))
      ++opened;
    else
      states_[i] = NodeState::kClosed;
    nodes_.push_back(std::move(node));
  }
  return opened;
}

uint64_t NodeMerge::timeKey(const CallerRecord& call) {
  return uint64_t{call.year} << 48 | uint64_t{call.month} << 40 | uint64_t{call.day} << 32 |
         uint64_t{call.onHour} << 16 | call.onMin;
}

bool NodeMerge::readInto(Node& node) {
  // Remember where the call starts and what it inherits, so that it can be read again.
  node.callStart = node.reader.position();
  node.carried = CarriedFields::of(node.slot);
  return reader_->readCall(node.reader, node.slot);
}

const CallerRecord* NodeMerge::nextCall() {
  if (nodes_.size() == 1) {
    // One log is read straight through, in its own order.
    Node& node = *nodes_.front();
    if (states_[0] == NodeState::kClosed || states_[0] == NodeState::kExhausted) return nullptr;
    if (readInto(node)) {
      delivered_ = 0;
      return &node.slot;
    }
    states_[0] = NodeState::kExhausted;
    return nullptr;
  }
  size_t best = nodes_.size();
  uint64_t bestKey = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    // A node read in this step takes part in this step's comparison.
    if (states_[i] == NodeState::kEmpty) {
      if (readingAhead_) {
        const ReadAhead::Call* call = ahead_->take(i);
        held_[i] = call;
        states_[i] = call != nullptr ? NodeState::kPending : NodeState::kExhausted;
        if (call != nullptr) keys_[i] = timeKey(call->record);
      } else {
        Node& node = *nodes_[i];
        states_[i] = readInto(node) ? NodeState::kPending : NodeState::kExhausted;
        keys_[i] = timeKey(node.slot);
      }
    }
    // Equal times: the lower node goes first.
    if (states_[i] == NodeState::kPending && (best == nodes_.size() || keys_[i] < bestKey)) {
      best = i;
      bestKey = keys_[i];
    }
  }
  if (best == nodes_.size()) return nullptr;
  delivered_ = best;
  states_[best] = NodeState::kEmpty;
  return readingAhead_ ? &held_[best]->record : &nodes_[best]->slot;
}

void NodeMerge::readAhead(unsigned threads) {
  if (nodes_.size() < 2 || threads == 0 || readingAhead_) return;
  std::vector<ReadAhead::Log> logs(nodes_.size());
  taken_.assign(nodes_.size(), ReadAhead::Call{});
  held_.assign(nodes_.size(), nullptr);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (states_[i] == NodeState::kClosed || states_[i] == NodeState::kExhausted) continue;
    Node& node = *nodes_[i];
    logs[i].reader = &node.reader;
    logs[i].before = node.slot;
    // What the node holds now, the pending call or the one just delivered,
    // is its first call taken; the threads read on from after it.
    taken_[i] = {node.slot, node.callStart, node.reader.position(), node.carried};
    held_[i] = &taken_[i];
  }
  ahead_.reset();
  try {
    ahead_ = std::make_unique<ReadAhead>(*reader_, std::move(logs), threads);
  } catch (const std::system_error&) {
    return;  // no threads to be had: the merge reads the logs itself
  }
  readingAhead_ = true;
}

void NodeMerge::finishReadingAhead() {
  if (!readingAhead_) return;
  // The calls taken stay valid: the last one delivered is still the caller's.
  ahead_->stop();
  readingAhead_ = false;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (states_[i] == NodeState::kClosed || states_[i] == NodeState::kExhausted) continue;
    Node& node = *nodes_[i];
    const ReadAhead::Call& call = *held_[i];
    node.slot = call.record;
    node.callStart = call.start;
    node.carried = call.carried;
    if (!node.reader.rewind(call.end)) states_[i] = NodeState::kClosed;
  }
}

void NodeMerge::rewind() {
  finishReadingAhead();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = *nodes_[i];
    if (states_[i] != NodeState::kExhausted) continue;
    node.reader.limitTo(node.reader.position());
    states_[i] = node.reader.rewind() ? NodeState::kEmpty : NodeState::kClosed;
    // Fields a call leaves unset must not carry the first pass into the second.
    node.slot = startOfRunRecord(static_cast<uint8_t>(i + 1));
  }
}

void NodeMerge::limitToCurrentLengths() {
  finishReadingAhead();
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (states_[i] != NodeState::kClosed) nodes_[i]->reader.limitToCurrentLength();
}

MergeCheckpoint NodeMerge::checkpoint() const {
  MergeCheckpoint checkpoint;
  checkpoint.delivered = delivered_;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const ReadAhead::Call* call = readingAhead_ ? held_[i] : nullptr;
    if (call != nullptr)
      checkpoint.nodes.push_back({states_[i], call->start, call->carried});
    else
      checkpoint.nodes.push_back({states_[i], nodes_[i]->callStart, nodes_[i]->carried});
  }
  return checkpoint;
}

const CallerRecord* NodeMerge::resume(const MergeCheckpoint& checkpoint, const CallReader& reader) {
  finishReadingAhead();
  reader_ = &reader;
  const CallerRecord* delivered = nullptr;
  for (size_t i = 0; i < nodes_.size() && i < checkpoint.nodes.size(); ++i) {
    Node& node = *nodes_[i];
    const MergeCheckpoint::Node& saved = checkpoint.nodes[i];
    if (states_[i] == NodeState::kClosed) continue;
    states_[i] = saved.state;
    if (!checkpoint.holdsCall(i)) continue;
    node.slot = startOfRunRecord(static_cast<uint8_t>(i + 1));
    saved.carried.restore(node.slot);
    if (!node.reader.rewind(saved.callStart) || !readInto(node)) {
      states_[i] = NodeState::kClosed;  // the log changed under us: it takes no further part
      continue;
    }
    keys_[i] = timeKey(node.slot);
    if (i == checkpoint.delivered) delivered = &node.slot;
  }
  delivered_ = checkpoint.delivered;
  // When the log of the call delivered there cannot be read again, it ends
  // there, and the calls of the other logs go on.
  return delivered != nullptr ? delivered : nextCall();
}

}  // namespace mdr
