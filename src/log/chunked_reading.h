// Reads logs in chunks, several threads at once, and hands out each log's
// calls in their order, exactly as one reader going through the log gives
// them.
//
// Why it is fast: a log is cut into chunks at line starts, and a free thread
// reads each chunk from its start as if a call began there, so that one log
// keeps many cores busy. What must stay equal to reading the log in order:
// every call, and where it begins and ends. A chunk's first calls may be read
// wrong: the line it starts on may belong to a call begun before it, and the
// fields a call takes over from the one before are not known there. So the
// calls of a chunk are taken only from the first that begins at the boundary
// the calls before it left (the same place, the same fields carried), from
// where every reader reads the same calls. Each chunk reads on through the
// first call that begins past its end, so that the two nearly always meet at
// the next chunk's second call. Until they meet, and wherever the reading of
// a chunk failed or threw, the calls are read in order in the taking thread,
// with the log's own reader. Its tests compare the calls with those of one
// reader, on chunks of a few bytes.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "log/call_reader.h"

namespace mdr {

// How the chunks of one log are read.
enum class ChunkOrder : uint8_t {
  // Several at once, each from the first line start in it.
  kAtOnce,
  // One after another, each from where the one before it ended: a log keeps
  // one thread at most, but every call is read exactly once, in order, for a
  // reader that watches every line it is given.
  kEachLogInOrder,
};

// A log to read in chunks.
struct ChunkedLog {
  std::string path;              // empty: the log takes no part
  CallBoundary start;            // where its calls are read from
  uint64_t end = 0;              // where it ends, for every reader
  LineReader* reader = nullptr;  // its own, ending at `end`, for reading in order
};

// `Entry` is what a call is read into; its before() is the boundary it was
// read from.
template <typename Entry>
class ChunkedReading {
 public:
  // Reads the call of log `log` that follows `at` into `entry`, from `reader`
  // standing at at.position, and moves `at` past it; false when no call
  // follows. Called from several threads at once.
  using ReadCall =
      std::function<bool(size_t log, LineReader& reader, CallBoundary& at, Entry& entry)>;

  // Starts `threads` threads (one at the least), each reading chunks of about
  // `chunkBytes` of any of the logs, a bounded number ahead of the taker. A
  // chunk holds at most `maxCalls` calls, so that memory stays bounded however
  // short the calls are: the rest of a chunk of more is read in order.
  ChunkedReading(FileSystem& files, std::vector<ChunkedLog> logs, ReadCall read, unsigned threads,
                 uint64_t chunkBytes, size_t maxCalls, ChunkOrder order = ChunkOrder::kAtOnce);
  // Ends the reading; the calls taken last stay valid until then.
  ~ChunkedReading() { stop(); }
  ChunkedReading(const ChunkedReading&) = delete;
  ChunkedReading& operator=(const ChunkedReading&) = delete;

  // The next call of log `log`, or nullptr when it has no further call (its
  // own reader then stands at its end, as after reading it in order). The
  // call stays valid until the next take from the same log. Throws what
  // reading the log in order threw.
  const Entry* take(size_t log);
  // Once take(log) gave nullptr: the entry that the read which found no
  // further call read into, as far as it got, or nullptr when no such read
  // was made. Valid as long as the reading.
  const Entry* tail(size_t log) const { return lanes_[log]->tail; }

 private:
  // Small, as every thread has one: a chunk is read in a few blocks.
  static constexpr size_t kReadBlock = 16 * 1024;
  static constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();

  struct Chunk {
    // The reading starts at the first line start at or after `begin`, and
    // goes on through the first call that begins at or after `end`.
    uint64_t begin = 0;
    uint64_t end = 0;
    std::vector<Entry> calls;
    CallBoundary final;     // where the reading stood after the last call
    bool logEnded = false;  // no call follows `final`
    bool hasTail = false;   // `tail` holds the read from `final` that found none
    Entry tail;
    bool whole = false;  // read without a failure: only then are its calls taken
  };
  enum class Slot : uint8_t { kFree, kReading, kReady };
  struct Lane {
    ChunkedLog log;
    // Set again, with each log in order, when its last chunk is read: the
    // taker reads it without the lock.
    std::atomic<uint64_t> chunks = 0;
    // Under mutex_: chunk k lives in slots[k % slots.size()].
    uint64_t handedOut = 0;  // chunks given to a thread so far
    uint64_t taken = 0;      // the chunk the taker is at
    std::vector<Chunk> chunkSlots;
    std::vector<Slot> slots;
    // The taker's: the boundary the calls taken so far end at, and how far
    // the current chunk has been searched for it.
    CallBoundary truth;
    Chunk* current = nullptr;  // the chunk at `taken`, once it is read
    bool synced = false;       // the current chunk's calls from `cursor` on follow `truth`
    size_t cursor = 0;
    size_t searched = 0;
    bool ended = false;
    const Entry* tail = nullptr;  // once ended: what the read that found no call read
    Entry readInOrder;
    // With each log in order, under mutex_: whether a chunk of it is being
    // read, and where the next one starts.
    bool reading = false;
    CallBoundary next;
  };

  uint64_t chunkStart(const Lane& lane, uint64_t index) const {
    return index == 0 ? lane.log.start.position : lane.log.start.position + index * chunkBytes_;
  }
  void work();
  bool nextTask(size_t& lane, uint64_t& index);
  void readChunk(size_t lane, uint64_t index, LineReader& reader, std::string& openPath);
  Chunk& current(Lane& lane);
  void leaveChunk(Lane& lane);
  void findBoundary(Lane& lane, const Chunk& chunk);
  bool readOneInOrder(size_t index, Lane& lane);
  void stop();

  FileSystem& files_;
  ReadCall read_;
  uint64_t chunkBytes_;
  size_t maxCalls_;
  ChunkOrder order_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::mutex mutex_;
  std::condition_variable chunkFreed_;  // a thread may read another chunk, or stop
  std::condition_variable chunkRead_;   // the taker's chunk may be ready
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

template <typename Entry>
ChunkedReading<Entry>::ChunkedReading(FileSystem& files, std::vector<ChunkedLog> logs,
                                      ReadCall read, unsigned threads, uint64_t chunkBytes,
                                      size_t maxCalls, ChunkOrder order)
    : files_(files),
      read_(std::move(read)),
      chunkBytes_(std::max<uint64_t>(chunkBytes, 1)),
      maxCalls_(std::max<size_t>(maxCalls, 1)),
      order_(order) {
  size_t taking = 0;
  for (const ChunkedLog& log : logs) taking += !log.path.empty();
  threads = std::max(threads, 1u);
  // In order, a log keeps one thread at most.
  if (order_ == ChunkOrder::kEachLogInOrder)
    threads = static_cast<unsigned>(std::clamp<size_t>(taking, 1, threads));
  // Enough chunks ahead that every thread has one to read while the taker
  // is at another, in whichever log the merge takes from next.
  const size_t lanes = std::max<size_t>(taking, 1);
  const size_t ahead = (threads + lanes - 1) / lanes + 2;
  for (ChunkedLog& log : logs) {
    auto lane = std::make_unique<Lane>();
    lane->truth = log.start;
    if (log.path.empty()) {
      lane->ended = true;
    } else {
      uint64_t length = log.end > log.start.position ? log.end - log.start.position : 0;
      lane->chunks = std::max<uint64_t>((length + chunkBytes_ - 1) / chunkBytes_, 1);
      // In order, the chunks end where their calls do: their number is known
      // once the last is read.
      if (order_ == ChunkOrder::kEachLogInOrder) lane->chunks = kNoEnd;
      lane->next = log.start;
      lane->chunkSlots.resize(ahead);
      lane->slots.assign(ahead, Slot::kFree);
    }
    lane->log = std::move(log);
    lanes_.push_back(std::move(lane));
  }
  try {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  } catch (...) {
    stop();
    throw;
  }
}

template <typename Entry>
void ChunkedReading<Entry>::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  chunkFreed_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

template <typename Entry>
bool ChunkedReading<Entry>::nextTask(size_t& lane, uint64_t& index) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) return false;
    // The log with the fewest chunks read ahead of its taker goes first.
    size_t best = lanes_.size();
    bool more = false;
    for (size_t i = 0; i < lanes_.size(); ++i) {
      const Lane& candidate = *lanes_[i];
      if (candidate.handedOut >= candidate.chunks) continue;
      more = true;
      if (candidate.handedOut >= candidate.taken + candidate.slots.size()) continue;
      if (candidate.reading) continue;
      if (best == lanes_.size() ||
          candidate.handedOut - candidate.taken < lanes_[best]->handedOut - lanes_[best]->taken)
        best = i;
    }
    if (!more) return false;
    if (best < lanes_.size()) {
      Lane& chosen = *lanes_[best];
      lane = best;
      index = chosen.handedOut++;
      chosen.slots[index % chosen.slots.size()] = Slot::kReading;
      chosen.reading = order_ == ChunkOrder::kEachLogInOrder;
      return true;
    }
    chunkFreed_.wait(lock);
  }
}

template <typename Entry>
void ChunkedReading<Entry>::work() {
  // In order, a thread mostly goes on where it stopped, so it reads in
  // blocks as large as a log's own reader does.
  LineReader reader(order_ == ChunkOrder::kEachLogInOrder ? LineReader::kDefaultBlock : kReadBlock);
  std::string openPath;
  size_t lane;
  uint64_t index;
  while (nextTask(lane, index)) {
    readChunk(lane, index, reader, openPath);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Lane& done = *lanes_[lane];
      done.slots[index % done.slots.size()] = Slot::kReady;
      if (done.reading) {
        const Chunk& chunk = done.chunkSlots[index % done.chunkSlots.size()];
        done.reading = false;
        done.next = chunk.final;
        if (chunk.logEnded || !chunk.whole) done.chunks = index + 1;
      }
    }
    chunkRead_.notify_one();
    // The log's next chunk may be read now.
    if (order_ == ChunkOrder::kEachLogInOrder) chunkFreed_.notify_all();
  }
}

template <typename Entry>
void ChunkedReading<Entry>::readChunk(size_t index, uint64_t number, LineReader& reader,
                                      std::string& openPath) {
  Lane& lane = *lanes_[index];
  Chunk& chunk = lane.chunkSlots[number % lane.chunkSlots.size()];
  const bool inOrder = order_ == ChunkOrder::kEachLogInOrder;
  // In order, `next` was set under the lock that handed this chunk out.
  chunk.begin = inOrder ? lane.next.position : chunkStart(lane, number);
  if (inOrder)
    chunk.end = chunk.begin + std::min(chunkBytes_, kNoEnd - chunk.begin);
  else
    chunk.end = number + 1 < lane.chunks ? chunkStart(lane, number + 1) : kNoEnd;
  chunk.calls.clear();
  chunk.logEnded = false;
  chunk.hasTail = false;
  chunk.whole = false;
  try {
    if (openPath != lane.log.path) {
      openPath.clear();
      if (!reader.open(files_, lane.log.path)) return;
      openPath = lane.log.path;
    }
    reader.limitTo(lane.log.end);
    // The first chunk starts where the log's calls are read from; any other
    // at a line start, with nothing known of the call before.
    CallBoundary at = inOrder ? lane.next : lane.log.start;
    if (number > 0 && !inOrder) {
      if (!reader.rewindToLineStart(chunk.begin)) return;
      at = {reader.position(), CarriedFields{}};
    } else if (!(inOrder && number > 0 && reader.position() == at.position) &&
               !reader.rewind(at.position)) {
      // (In order, a thread that read the chunk before goes on without a seek.)
      return;
    }
    for (;;) {
      Entry& entry = chunk.calls.emplace_back();
      if (!read_(index, reader, at, entry)) {
        chunk.tail = std::move(entry);
        chunk.calls.pop_back();
        chunk.logEnded = chunk.hasTail = true;
        break;
      }
      if (entry.before().position >= chunk.end || chunk.calls.size() >= maxCalls_) break;
    }
    chunk.final = at;
    // In order, a failed read ends the log there, as it would for its own
    // reader: the calls before it are the calls the log gives.
    if (inOrder && reader.failed()) chunk.logEnded = true;
    chunk.whole = inOrder || !reader.failed();
  } catch (...) {
    // Read again in order, where the same failure reaches the taker.
    openPath.clear();
  }
}

template <typename Entry>
typename ChunkedReading<Entry>::Chunk& ChunkedReading<Entry>::current(Lane& lane) {
  if (lane.current != nullptr) return *lane.current;
  const size_t slot = lane.taken % lane.slots.size();
  std::unique_lock<std::mutex> lock(mutex_);
  chunkRead_.wait(lock, [&] { return lane.slots[slot] == Slot::kReady; });
  lane.current = &lane.chunkSlots[slot];
  return *lane.current;
}

template <typename Entry>
void ChunkedReading<Entry>::leaveChunk(Lane& lane) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lane.slots[lane.taken % lane.slots.size()] = Slot::kFree;
    ++lane.taken;
  }
  chunkFreed_.notify_one();
  lane.current = nullptr;
  lane.synced = false;
  lane.cursor = lane.searched = 0;
}

template <typename Entry>
void ChunkedReading<Entry>::findBoundary(Lane& lane, const Chunk& chunk) {
  // The calls begin ever later: one that begins before the boundary can no
  // longer meet it.
  for (; lane.searched < chunk.calls.size(); ++lane.searched) {
    const CallBoundary before = chunk.calls[lane.searched].before();
    if (before.position > lane.truth.position) return;
    if (before == lane.truth) {
      lane.synced = true;
      lane.cursor = lane.searched;
      return;
    }
  }
  if (chunk.final == lane.truth) {
    lane.synced = true;
    lane.cursor = chunk.calls.size();
  }
}

template <typename Entry>
bool ChunkedReading<Entry>::readOneInOrder(size_t index, Lane& lane) {
  LineReader& reader = *lane.log.reader;
  if (reader.position() != lane.truth.position && !reader.rewind(lane.truth.position)) return false;
  if (read_(index, reader, lane.truth, lane.readInOrder)) return true;
  lane.tail = &lane.readInOrder;
  return false;
}

template <typename Entry>
const Entry* ChunkedReading<Entry>::take(size_t index) {
  Lane& lane = *lanes_[index];
  for (;;) {
    if (lane.ended) return nullptr;
    // Past the last chunk (when it held too many calls to keep), in order.
    if (lane.taken >= lane.chunks) {
      if (readOneInOrder(index, lane)) return &lane.readInOrder;
      lane.ended = true;
      return nullptr;
    }
    const Chunk& chunk = current(lane);
    if (!lane.synced) {
      if (chunk.whole) findBoundary(lane, chunk);
      if (!lane.synced) {
        if (lane.truth.position >= chunk.end) {
          leaveChunk(lane);
          continue;
        }
        if (!readOneInOrder(index, lane)) {
          lane.ended = true;
          return nullptr;
        }
        return &lane.readInOrder;
      }
    }
    if (lane.cursor < chunk.calls.size()) {
      const Entry& entry = chunk.calls[lane.cursor++];
      lane.truth =
          lane.cursor < chunk.calls.size() ? chunk.calls[lane.cursor].before() : chunk.final;
      return &entry;
    }
    if (chunk.logEnded) {
      // Read whole, it ended where the log ends.
      lane.log.reader->rewind(lane.log.end);
      lane.ended = true;
      if (chunk.hasTail) lane.tail = &chunk.tail;
      return nullptr;
    }
    leaveChunk(lane);
  }
}

}  // namespace mdr
