#include "log/node_merge.h"

#include <limits>
#include <system_error>

#include "log/read_ahead.h"

namespace mdr {

namespace {

// A busy board's logs are read twice per run: large blocks, but not so large
// that sixteen of them weigh on memory.
size_t blockSizeFor(size_t logCount) {
  return logCount <= 4 ? 256 * 1024 : 128 * 1024;
}

}  // namespace

NodeMerge::NodeMerge(const CallReader& reader) : reader_(&reader) {}

size_t NodeMerge::open(FileSystem& files, const std::vector<std::string>& paths) {
  calls_.reset();
  nodes_.clear();
  files_ = &files;
  paths_ = paths;
  states_.assign(paths.size(), NodeState::kEmpty);
  keys_.assign(paths.size(), 0);
  held_.assign(paths.size(), nullptr);
  size_t opened = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    auto node = std::make_unique<Node>();
    node->reader = LineReader(blockSizeFor(paths.size()));
    node->slot.record = startOfRunRecord(static_cast<uint8_t>(i + 1));
    held_[i] = &node->slot;
    if (node->reader.open(files, paths[i])) {
      ++opened;
    } else {
      states_[i] = NodeState::kClosed;
      held_[i] = nullptr;
    }
    nodes_.push_back(std::move(node));
  }
  readWhenTaken();
  return opened;
}

const CallerRecord* NodeMerge::nextCall() {
  if (nodes_.size() == 1) {
    // One log is read straight through, in its own order.
    if (!live(0)) return nullptr;
    held_[0] = calls_->take(0);
    if (held_[0] == nullptr) {
      states_[0] = NodeState::kExhausted;
      return nullptr;
    }
    delivered_ = 0;
    return &held_[0]->record;
  }
  const size_t best = takeEarliest(states_.data(), keys_.data(), states_.size(), [this](size_t i) {
    held_[i] = calls_->take(i);
    if (held_[i] == nullptr) return false;
    keys_[i] = callTime(held_[i]->record);
    return true;
  });
  if (best == states_.size()) return nullptr;
  delivered_ = best;
  return &held_[best]->record;
}

std::vector<NodeLog> NodeMerge::logs() {
  takeBack();
  std::vector<NodeLog> logs(nodes_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (!live(i)) continue;
    LineReader& reader = nodes_[i]->reader;
    if (reader.limit() == std::numeric_limits<uint64_t>::max()) reader.limitToCurrentLength();
    logs[i] = {&reader, held_[i]->record, paths_[i]};
  }
  readWhenTaken();
  return logs;
}

void NodeMerge::readWhenTaken() {
  std::vector<ReadWhenTaken::Slot> slots(nodes_.size());
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (live(i)) slots[i] = {&nodes_[i]->reader, &nodes_[i]->slot};
  calls_ = std::make_unique<ReadWhenTaken>(*reader_, std::move(slots));
}

void NodeMerge::readAhead(unsigned threads, uint64_t chunkBytes, ChunkOrder order) {
  if (threads == 0 || nodes_.empty()) return;
  std::vector<NodeLog> logs = this->logs();
  try {
    calls_ = std::make_unique<ReadAhead>(*files_, *reader_, logs, threads, chunkBytes, order);
  } catch (const std::system_error&) {
    // No threads to be had: the merge reads the logs itself, from where it was.
    putReadersBack();
    readWhenTaken();
  }
}

void NodeMerge::takeBack() {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (!live(i)) continue;
    Node& node = *nodes_[i];
    if (held_[i] != &node.slot) node.slot = *held_[i];
    held_[i] = &node.slot;
  }
  calls_.reset();
  putReadersBack();
}

void NodeMerge::putReadersBack() {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (!live(i)) continue;
    Node& node = *nodes_[i];
    // Read ahead, the log stands past the call; read when taken, just after it.
    if (node.reader.position() != node.slot.end && !node.reader.rewind(node.slot.end)) {
      states_[i] = NodeState::kClosed;
      held_[i] = nullptr;
    }
  }
}

void NodeMerge::rewind() {
  takeBack();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = *nodes_[i];
    if (states_[i] != NodeState::kExhausted) continue;
    node.reader.limitTo(node.reader.position());
    states_[i] = node.reader.rewind() ? NodeState::kEmpty : NodeState::kClosed;
    // Fields a call leaves unset must not carry the first pass into the second.
    node.slot = LoggedCall(startOfRunRecord(static_cast<uint8_t>(i + 1)));
    held_[i] = live(i) ? &node.slot : nullptr;
  }
  readWhenTaken();
}

void NodeMerge::limitToCurrentLengths() {
  takeBack();
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (states_[i] != NodeState::kClosed) nodes_[i]->reader.limitToCurrentLength();
  readWhenTaken();
}

uint64_t NodeMerge::bytesLeft() {
  uint64_t bytes = 0;
  for (const NodeLog& log : logs())
    if (log.reader != nullptr && log.reader->limit() > log.reader->position())
      bytes += log.reader->limit() - log.reader->position();
  return bytes;
}

MergeCheckpoint NodeMerge::checkpoint() const {
  MergeCheckpoint checkpoint;
  checkpoint.delivered = delivered_;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (const LoggedCall* call = held_[i])
      checkpoint.nodes.push_back({states_[i], call->start, call->carried});
    else
      checkpoint.nodes.push_back({states_[i], 0, {}});
  }
  return checkpoint;
}

const CallerRecord* NodeMerge::resume(const MergeCheckpoint& checkpoint, const CallReader& reader) {
  takeBack();
  reader_ = &reader;
  const CallerRecord* delivered = nullptr;
  for (size_t i = 0; i < nodes_.size() && i < checkpoint.nodes.size(); ++i) {
    Node& node = *nodes_[i];
    const MergeCheckpoint::Node& saved = checkpoint.nodes[i];
    if (states_[i] == NodeState::kClosed) continue;
    states_[i] = saved.state;
    held_[i] = live(i) ? &node.slot : nullptr;
    if (!checkpoint.holdsCall(i)) continue;
    node.slot = LoggedCall(startOfRunRecord(static_cast<uint8_t>(i + 1)));
    saved.carried.restore(node.slot.record);
    if (!node.reader.rewind(saved.callStart) || !node.slot.readNext(*reader_, node.reader)) {
      states_[i] = NodeState::kClosed;  // the log changed under us: it takes no further part
      held_[i] = nullptr;
      continue;
    }
    keys_[i] = callTime(node.slot.record);
    if (i == checkpoint.delivered) delivered = &node.slot.record;
  }
  delivered_ = checkpoint.delivered;
  readWhenTaken();
  // When the log of the call delivered there cannot be read again, it ends
  // there, and the calls of the other logs go on.
  return delivered != nullptr ? delivered : nextCall();
}

}  // namespace mdr
