/*
 * Checks that logs read in chunks by several threads give what one reader gives going through them
 * from front to back. Random logs from mixedLog are first read in order for the expected values,
 * then again through ReadAhead or ThreadedCounting with chunks of a few bytes up to 1 MiB, and the
 * results are compared call by call. A file system that fails on purpose covers logs the threads
 * cannot read. The generators start from fixed seeds, so a failing round can be run again.
 */
#include "log/chunked_reading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "common/settings.h"
#include "forwarding_files.h"
#include "log/counting_calls.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "log/node_merge.h"
#include "log/read_ahead.h"
#include "log/threaded_counting.h"
#include "unit_support.h"

namespace mdr {
namespace {

// Calls among lines of every kind: most calls whole, now and then one that
// re-enters, one that the next header cuts short, one without a name or a
// date, a header that an earlier body test takes, and random lines between.
std::string mixedLog(std::mt19937& random, size_t parts) {
  // Two of these hold a header text. "level = 5 Bob online at 300 baud" is a level line inside a
  // call, as that test comes first, but a header when read between calls. "Node reset (online at
  // 09:40)" ends the call as kHeader, yet is no header when read again, since a header needs the
  // blank before "online".
  static const char* const kBodies[] = {
      "level = 20",
      "Alias : Ace",
      "Download-Z C:\\A.ZIP",
      "Sysop paged",
      "Invalid pass",
      "Newuser ques",
      "Message entered 2",
      "Upload-Z   C:\\B.QWK",
      "level = 5 Bob online at 300 baud",
      "Node reset (online at 09:40)",
  };
  static const char* const kEnds[] = {"User offline (Carrier lost)",
                                      "Access Denied",
                                      "SysOp hung-up",
                                      "Re-Entering",
                                      "",
                                      "User offline"};
  std::string log;
  for (size_t part = 0; part < parts; ++part) {
    if (random() % 5 == 0) {
      log += testing::randomLog(random, 1 + random() % 3);
      continue;
    }
    char when[32];
    std::snprintf(when, sizeof when, "%02u-Dec-26 %02u:%02u",
                  1 + static_cast<unsigned>(random() % 28), static_cast<unsigned>(random() % 24),
                  static_cast<unsigned>(random() % 60));
    // "nodate 12:3" gives the parser no day, month or year, so the record keeps those it had,
    // though the time is still read as 12:03.
    log += random() % 10 == 0 ? std::string("nodate 12:3") : std::string(when);
    log += "  ";
    // The date, the time and two blanks fill 17 characters, so the name starts where the parser
    // looks for it. A call without a name is dropped unless an end line logs it off.
    if (random() % 12 != 0) log += "Caller " + std::to_string(part);
    log += random() % 8 == 0 ? " online from local console\r\n" : " online at 2400 baud\r\n";
    for (int body = static_cast<int>(random() % 5); body > 0; --body)
      log += std::string(when) + "  " + kBodies[random() % std::size(kBodies)] + "\r\n";
    const std::string end = kEnds[random() % std::size(kEnds)];
    if (!end.empty())
      log += (random() % 5 ? std::string(when) + "  " : std::string()) + end + "\r\n";
  }
  return log;
}

LogParser defaultParser() {
  ParserOptions options;
  options.rating = kDefaultRating;
  return LogParser(options);
}

// What two readings of a call must agree on: the fields as text, the byte range and the carried
// fields. It is a copy, because inOrder reuses one LoggedCall for the whole log.
struct Read {
  std::string fields;
  uint64_t start, end;
  CarriedFields carried;
  friend bool operator==(const Read&, const Read&) = default;
};

Read readOf(const LoggedCall& call) {
  return {testing::everyField(call.record), call.start, call.end, call.carried};
}

// Every call of a log, read in order by one reader.
std::vector<Read> inOrder(const CallReader& reader, const std::string& path, uint8_t node,
                          uint64_t& end) {
  NativeFileSystem files;
  LineReader log;
  EXPECT_TRUE(log.open(files, path));
  std::vector<Read> reads;
  LoggedCall call(startOfRunRecord(node));
  while (call.readNext(reader, log)) reads.push_back(readOf(call));
  // The position after the read that found no further call; a log read in chunks must leave its
  // own reader at the same place.
  end = log.position();
  return reads;
}

// Forwards every call to the system's own, but fails the reads of every
// handle it opens from its `failAt`th read on, or fails the opening: the
// threads' handles fail, the log's own, opened elsewhere, does not.
class FailingThreads : public testing::ForwardingFiles {
 public:
  explicit FailingThreads(int failAt, bool failOpens = false)
      : failAt_(failAt), failOpens_(failOpens) {}

  int open(const std::string& path, Access access, Handle& handle) override {
    if (failOpens_) return EMFILE;
    std::lock_guard<std::mutex> lock(mutex_);
    int error = ForwardingFiles::open(path, access, handle);
    if (error == 0) reads_[handle] = 0;
    return error;
  }
  int read(Handle handle, char* destination, size_t size, size_t& got) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto copy = reads_.find(handle);
      // The count goes up before the test: with failAt 2 a handle's first read goes through and
      // the later ones fail. A handle that is not in the map is passed straight on.
      if (copy != reads_.end() && ++copy->second >= failAt_) {
        got = 0;
        return EIO;
      }
    }
    // Outside the lock, so that the threads' reads can overlap.
    return ForwardingFiles::read(handle, destination, size, got);
  }
  int close(Handle handle) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erased before the handle is closed, and under the same lock: a closed handle's number may be
    // given out again at once, and a late erase would drop the count of the file newly opened
    // under it.
    reads_.erase(handle);
    return ForwardingFiles::close(handle);
  }

 private:
  int failAt_;
  bool failOpens_;
  std::mutex mutex_;
  std::map<Handle, int> reads_;
};

// Another reader's calls, each reading counted.
class CountingReader : public CallReader {
 public:
  explicit CountingReader(const CallReader& reader) : reader_(reader) {}
  bool readCall(LineReader& log, CallerRecord& record) const override {
    ++reads;
    return reader_.readCall(log, record);
  }
  // Atomic because threads read calls at the same time, and mutable because readCall is const.
  mutable std::atomic<size_t> reads = 0;

 private:
  const CallReader& reader_;
};

// A few logs read ahead in chunks, taken from in turn as a merge would. Each
// log read in order reads each call once, and the end once.
void expectSameAsInOrder(FileSystem& files, const std::vector<std::string>& texts,
                         const CallReader& plainReader, unsigned threads, uint64_t chunkBytes,
                         ChunkOrder order = ChunkOrder::kAtOnce) {
  const CountingReader reader(plainReader);
  std::vector<std::unique_ptr<testing::TextReader>> logs;
  std::vector<NodeLog> nodeLogs;
  std::vector<std::vector<Read>> expected;
  std::vector<uint64_t> ends(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    logs.push_back(std::make_unique<testing::TextReader>(texts[i], 700));
    logs.back()->reader().limitToCurrentLength();
    const uint8_t node = static_cast<uint8_t>(i + 1);
    nodeLogs.push_back({&logs.back()->reader(), startOfRunRecord(node), logs.back()->path()});
    expected.push_back(inOrder(reader, logs.back()->path(), node, ends[i]));
  }
  const size_t readsInOrder = reader.reads;
  ReadAhead ahead(files, reader, nodeLogs, threads, chunkBytes, order);
  std::vector<size_t> taken(texts.size(), 0);
  for (bool more = true; more;) {
    more = false;
    for (size_t i = 0; i < texts.size(); ++i) {
      // One take past the last call is wanted, to see the null. With 3 calls, takes 0 to 2 give
      // calls, take 3 gives null, and with taken at 4 the log is left alone.
      if (taken[i] > expected[i].size()) continue;
      const LoggedCall* call = ahead.take(i);
      SCOPED_TRACE("log " + std::to_string(i) + ", call " + std::to_string(taken[i]) +
                   ", chunks of " + std::to_string(chunkBytes) + ": " +
                   ::testing::PrintToString(texts[i]));
      if (taken[i] == expected[i].size()) {
        ASSERT_EQ(call, nullptr);
        EXPECT_EQ(logs[i]->reader().position(), ends[i]);
        // What the read that found no further call read, from where the last call ended.
        const LoggedCall* tail = ahead.tail(i);
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->start, expected[i].empty() ? 0 : expected[i].back().end);
      } else {
        ASSERT_NE(call, nullptr);
        ASSERT_EQ(readOf(*call), expected[i][taken[i]]);
        // A null does not ask for another round: the loop ends with the first round in which no
        // log gave a call, and by then each log has given its null.
        more = true;
      }
      ++taken[i];
    }
  }
  if (order == ChunkOrder::kEachLogInOrder) {
    EXPECT_EQ(reader.reads - readsInOrder, readsInOrder);
  }
}

TEST(ChunkedReading, EveryLogGivesTheCallsOfOneReaderInOrder) {
  LogParser parser = defaultParser();
  LogSkimmer skimmer(true);
  NativeFileSystem files;
  std::mt19937 random(151);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> texts;
    for (size_t logs = 1 + random() % 3; logs > 0; --logs)
      texts.push_back(round % 7 == 0 ? "" : mixedLog(random, random() % 80));
    const unsigned threads = 1 + static_cast<unsigned>(random() % 4);
    // From chunks shorter than a line, which meet nearly every line, to one
    // of the whole log.
    for (uint64_t chunkBytes : {5ul, 64ul, 700ul, 1ul << 20}) {
      for (ChunkOrder order : {ChunkOrder::kAtOnce, ChunkOrder::kEachLogInOrder}) {
        expectSameAsInOrder(files, texts,
                            round % 2 ? static_cast<const CallReader&>(parser) : skimmer, threads,
                            chunkBytes, order);
        // A failed ASSERT leaves only the helper it stands in, so the test must look for the
        // failure itself to stop.
        if (HasFailure()) return;
      }
    }
  }
}

TEST(ChunkedReading, WhatTheThreadsFailToReadIsReadInOrder) {
  LogParser parser = defaultParser();
  std::mt19937 random(7);
  const std::string log = mixedLog(random, 400);
  // With 1 no read on a thread's handle succeeds; with 2 and 5 the failure comes after one or four
  // reads. The expected calls are the same as without failures.
  for (int failAt : {1, 2, 5}) {
    FailingThreads files(failAt);
    expectSameAsInOrder(files, {log, log}, parser, 3, 500);
  }
  FailingThreads unopened(1, true);
  expectSameAsInOrder(unopened, {log}, parser, 2, 500);
}

// What a resumed pass reads of a checkpoint.
std::string describe(const MergeCheckpoint& checkpoint) {
  std::string text = "@" + std::to_string(checkpoint.delivered);
  for (size_t i = 0; i < checkpoint.nodes.size(); ++i) {
    const MergeCheckpoint::Node& node = checkpoint.nodes[i];
    text += " " + std::to_string(static_cast<int>(node.state));
    // Call start and carried fields go in only where a call is held, so what the other nodes have
    // in them is not compared.
    if (checkpoint.holdsCall(i))
      text += ":" + std::to_string(node.callStart) + "," + std::to_string(node.carried.onMin) +
              "," + std::to_string(node.carried.onHour) + "," +
              std::to_string(node.carried.offMin) + "," + std::to_string(node.carried.day) + "," +
              std::to_string(node.carried.month) + "," + std::to_string(node.carried.year);
  }
  return text;
}

std::vector<std::string> counted(CountingCalls& calls) {
  std::vector<std::string> marks;
  bool shown = false;
  while (calls.next(shown)) marks.push_back((shown ? "+ " : "- ") + describe(calls.checkpoint()));
  return marks;
}

TEST(ThreadedCounting, CountsAsTheMergeWithTheSameCheckpoints) {
  LogParser parser = defaultParser();
  NativeFileSystem files;
  std::mt19937 random(1222);
  // Hides calls at level 20 and those whose name length divides by three: "Caller 7" has 8
  // characters and passes at another level, "Caller 10" has 9 and does not. An empty name is
  // hidden too.
  const CallTest filter = [](const CallerRecord& call) {
    return call.level != 20 && call.name.view().size() % 3 != 0;
  };
  for (int round = 0; round < 30; ++round) {
    std::vector<std::unique_ptr<testing::TempFile>> logs;
    std::vector<std::string> paths;
    for (size_t count = 1 + random() % 4; count > 0; --count) {
      if (random() % 6 == 0) {
        paths.push_back("/nonexistent/node.log");
        continue;
      }
      logs.push_back(std::make_unique<testing::TempFile>(mixedLog(random, random() % 100)));
      paths.push_back(logs.back()->path());
    }
    const bool levels = round % 2 == 0;
    LogSkimmer skimmer(levels);
    NodeMerge plainMerge(skimmer);
    plainMerge.open(files, paths);
    MergedCounting plain(plainMerge, filter);
    const std::vector<std::string> expected = counted(plain);
    NodeMerge parsing(parser);
    parsing.open(files, paths);
    std::vector<std::string> parsed;
    while (const CallerRecord* call = parsing.nextCall())
      parsed.push_back(testing::everyField(*call));
    // The skimmer and the parser must find the same number of calls, since one index, `at`, serves
    // for both lists below.
    ASSERT_EQ(parsed.size(), expected.size());
    for (uint64_t chunkBytes : {7ul, 90ul, 1ul << 20}) {
      NodeMerge merge(skimmer);
      merge.open(files, paths);
      std::vector<MergeCheckpoint> checkpoints;
      {
        ThreadedCounting threaded(files, merge.logs(), skimmer, filter,
                                  1 + static_cast<unsigned>(random() % 4), chunkBytes);
        ASSERT_EQ(counted(threaded), expected) << round << ", chunks of " << chunkBytes;
      }
      // A second pass resumed at one of its checkpoints parses the calls
      // that followed there.
      if (expected.empty()) continue;
      const size_t at = random() % expected.size();
      MergeCheckpoint checkpoint;
      {
        ThreadedCounting again(files, merge.logs(), skimmer, filter, 2, chunkBytes);
        bool shown = false;
        // Moves on at + 1 times, so the checkpoint is the one that goes with call number `at`,
        // counted from zero.
        for (size_t i = 0; i <= at; ++i) ASSERT_TRUE(again.next(shown));
        checkpoint = again.checkpoint();
      }
      merge.rewind();
      std::vector<std::string> resumed;
      for (const CallerRecord* call = merge.resume(checkpoint, parser); call != nullptr;
           call = merge.nextCall())
        resumed.push_back(testing::everyField(*call));
      // The resumed pass starts with call `at` itself: with at = 2 of 5 calls, parsed[2] to
      // parsed[4] are expected.
      EXPECT_EQ(resumed,
                std::vector<std::string>(parsed.begin() + static_cast<long>(at), parsed.end()))
          << round << ", resumed at " << at;
    }
  }
}

}  // namespace
}  // namespace mdr
