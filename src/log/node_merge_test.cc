/*
 * Runs a merge over small logs written to temporary files and compares the order, the fields and
 * the checkpoints of the calls it delivers. The helper class opens the logs and drains a pass,
 * either as names with nodes or as full text with the checkpoint after each call. Most comparisons
 * take a plain pass as the reference and hold a rewound, resumed or read-ahead pass against it. A
 * pass is drained until a null record, and a second one needs a rewind first, optionally followed
 * by a resume at a checkpoint. The parameterized tests run once with calls read on demand and once
 * with two threads.
 */
#include "log/node_merge.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/settings.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "unit_support.h"

namespace mdr {
namespace {

std::string call(const std::string& date, const std::string& time, const std::string& name) {
  return testing::logCall(date + " " + time, name);
}

// The name comes first and is closed by a bar, so a test can recognise a call by the start of its
// text. A field missing here goes unnoticed by the tests that compare these texts.
std::string describe(const CallerRecord& call) {
  return std::string(call.name.view()) + "|" + std::string(call.alias.view()) + "|" +
         std::to_string(call.node) + " " + std::to_string(call.year) + "-" +
         std::to_string(call.month) + "-" + std::to_string(call.day) + " " +
         std::to_string(call.onHour) + ":" + std::to_string(call.onMin) + "-" +
         std::to_string(call.offHour) + ":" + std::to_string(call.offMin) + " " +
         std::to_string(call.level) + " " + std::to_string(call.baud) + " " + call.outcome + " " +
         std::to_string(call.dlCount) + "/" + std::to_string(call.ulCount);
}

// What a resumed pass reads of a checkpoint.
std::string describe(const MergeCheckpoint& checkpoint) {
  // Starts with a space because this text is appended straight to that of the call.
  std::string text = " @" + std::to_string(checkpoint.delivered);
  for (size_t i = 0; i < checkpoint.nodes.size(); ++i) {
    const MergeCheckpoint::Node& node = checkpoint.nodes[i];
    text += " " + std::to_string(static_cast<int>(node.state));
    // The start and the carried fields are described only for a node that holds a call; for the
    // others just the state is compared.
    if (checkpoint.holdsCall(i))
      text += ":" + std::to_string(node.callStart) + "," + std::to_string(node.carried.onHour) +
              "," + std::to_string(node.carried.offMin) + "," + std::to_string(node.carried.day);
  }
  return text;
}

// A few hundred calls a node, several batches of reading ahead: times that
// mostly go forward, now and then a header without a date or a call without
// a logoff, which leave the fields of the call before in the slot.
std::vector<std::string> busyLogs(size_t nodes, size_t callsPerNode) {
  std::vector<std::string> logs;
  uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so each run writes the same logs and a
  // failure can be repeated. The result is taken from the upper 16 bits, since the low bits of
  // such a generator repeat after short periods.
  auto random = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (size_t node = 0; node < nodes; ++node) {
    std::string log;
    int minutes = static_cast<int>(random(600));
    for (size_t i = 0; i < callsPerNode; ++i) {
      // Steps run from -3 to 36 minutes, which is what sometimes makes a call earlier than the one
      // before it. At 1500 minutes the header reads 11-Dec-26 01:00: one whole day past the 10th,
      // then hour 25 % 24 and minute 0.
      minutes += static_cast<int>(random(40)) - 3;
      int day = 10 + (minutes / 1440) % 18;
      int hour = (minutes / 60) % 24;
      // A step back from a small start can make the total negative, and % then keeps the sign: -3
      // becomes minute 57 instead of a negative number.
      int minute = ((minutes % 60) + 60) % 60;
      char time[6];
      std::snprintf(time, sizeof time, "%02d:%02d", hour < 0 ? 0 : hour, minute);
      // The placeholder is padded to nine characters, the width of a date, so that the time stays
      // in its column.
      std::string date = random(25) == 0 ? "nodate   " : std::to_string(day) + "-Dec-26";
      std::string name = "Caller " + std::to_string(node + 1) + "-" + std::to_string(i);
      log += date + " " + time + "  " + name + " online at 2400 baud\r\n";
      if (random(4) == 0) log += "Security level = " + std::to_string(random(100)) + "\r\n";
      if (random(5) == 0) log += "Downloading FILE" + std::to_string(i) + ".ZIP\r\n";
      if (random(30) != 0) log += date + " " + time + "  User offline\r\n";
    }
    logs.push_back(log);
  }
  return logs;
}

// Just enough of a call to check the order; nodes count from 1, in the order the logs are given.
struct Delivered {
  std::string name;
  int node;
  friend bool operator==(const Delivered&, const Delivered&) = default;
};

class Merge {
 public:
  // The logs read with `reader`, or with a parser; each pass read ahead in
  // `threads` threads, if any.
  explicit Merge(const std::vector<std::string>& logs, unsigned threads = 0,
                 const CallReader* reader = nullptr)
      : parser_(options()), merge_(reader != nullptr ? *reader : parser_), threads_(threads) {
    std::vector<std::string> paths;
    for (const std::string& log : logs) {
      // This text is a marker and not a log: it becomes a path that cannot be opened, but still
      // takes up a node number.
      if (log == "missing") {
        paths.push_back("/nonexistent/mdr.log");
        continue;
      }
      // Held by pointer, so the files stay where they are while the vector grows.
      logs_.push_back(std::make_unique<testing::TempFile>(log));
      paths.push_back(logs_.back()->path());
    }
    merge_.open(files_, paths);
  }

  // Drains the merge from where it stands and copies name and node out of each record before
  // asking for the next. After a rewind it has to be called again to get a second pass.
  std::vector<Delivered> pass() {
    merge_.readAhead(threads_);
    std::vector<Delivered> calls;
    while (const CallerRecord* record = merge_.nextCall())
      calls.push_back({std::string(record->name.view()), record->node});
    return calls;
  }

  // Every call of the pass as text, with the checkpoint after it.
  std::vector<std::string> described() {
    // The checkpoint is taken before the next call is asked for, so that it belongs to the call it
    // is printed with. After a resume this yields just the calls that are left, not the whole
    // pass.
    merge_.readAhead(threads_);
    std::vector<std::string> calls;
    while (const CallerRecord* record = merge_.nextCall())
      calls.push_back(describe(*record) + describe(merge_.checkpoint()));
    return calls;
  }

  NodeMerge& merge() { return merge_; }
  // Counts only the logs that were written: with a "missing" log in front, index 0 is the file of
  // node 2.
  testing::TempFile& file(size_t i) { return *logs_[i]; }

 private:
  // Static, because it is called in the initializer list before the members exist.
  static ParserOptions options() {
    ParserOptions options;
    options.rating = kDefaultRating;
    return options;
  }
  std::vector<std::unique_ptr<testing::TempFile>> logs_;
  NativeFileSystem files_;
  LogParser parser_;
  // Declared after the files, the file system and the parser: it is built with a reference to the
  // parser, and it is destroyed before any of them, while its threads may still be reading.
  NodeMerge merge_;
  unsigned threads_;
};

// Each log's calls read when they are taken, or read ahead in two threads.
class NodeMergeIn : public ::testing::TestWithParam<unsigned> {};

TEST_P(NodeMergeIn, TimeOrderAcrossNodesWithTheLowerNodeFirstOnTies) {
  Merge merge({call("22-Dec-26", "14:00", "One A") + call("22-Dec-26", "14:05", "One B"),
               call("22-Dec-26", "14:05", "Two A") + call("22-Dec-26", "14:10", "Two B"), "",
               call("31-Dec-25", "23:59", "Four A") + call("01-Jan-26", "00:01", "Four B")},
              GetParam());
  // Node 3 is empty but still counts, so the last log is node 4. Its calls come first only if the
  // year is compared before month and day: by day alone, 31-Dec-25 would follow 22-Dec-26. One B
  // and Two A tie at 14:05, and node 1 goes first.
  EXPECT_EQ(
      merge.pass(),
      (std::vector<Delivered>{
          {"Four A", 4}, {"Four B", 4}, {"One A", 1}, {"One B", 1}, {"Two A", 2}, {"Two B", 2}}));
  EXPECT_EQ(merge.merge().nextCall(), nullptr);  // and stays done
}

TEST_P(NodeMergeIn, AnOutOfOrderLogIsNotReordered) {
  Merge single({call("22-Dec-26", "14:00", "Late") + call("21-Dec-26", "09:00", "Early")},
               GetParam());
  EXPECT_EQ(single.pass(), (std::vector<Delivered>{{"Late", 1}, {"Early", 1}}));
  // Across nodes a node's next call is read only once its previous one is out.
  Merge two({call("22-Dec-26", "12:00", "A1") + call("22-Dec-26", "09:00", "A2"),
             call("22-Dec-26", "10:00", "B1")},
            GetParam());
  // B1 at 10:00 beats A1 at 12:00. A2 at 09:00 is the earliest of all, but it stands behind A1 in
  // its log and so comes last.
  EXPECT_EQ(two.pass(), (std::vector<Delivered>{{"B1", 2}, {"A1", 1}, {"A2", 1}}));
}

TEST_P(NodeMergeIn, LogsThatDoNotOpenTakeNoPart) {
  Merge merge({"missing", call("22-Dec-26", "14:00", "Two"), "missing"}, GetParam());
  // States and errors are asked for by index from 0, while delivered calls carry the node number
  // from 1: the log at index 1 delivers as node 2.
  EXPECT_EQ(merge.merge().state(0), NodeState::kClosed);
  EXPECT_EQ(merge.merge().openError(0), ENOENT);
  EXPECT_EQ(merge.merge().openError(1), 0);
  EXPECT_EQ(merge.pass(), (std::vector<Delivered>{{"Two", 2}}));
}

TEST_P(NodeMergeIn, BothPassesSeeTheSameCallsWhileTheLogsGrow) {
  Merge merge({call("22-Dec-26", "14:00", "A") + call("22-Dec-26", "14:10", "B"),
               call("22-Dec-26", "14:05", "C")},
              GetParam());
  auto first = merge.pass();
  // Both logs grow after the first pass has ended and before the rewind, so the second pass must
  // keep to the lengths of the first rather than look at the files' ends anew.
  merge.file(0).append(call("22-Dec-26", "15:00", "Late Caller"));
  merge.file(1).append(call("22-Dec-26", "15:00", "Later Caller"));
  merge.merge().rewind();
  EXPECT_EQ(merge.pass(), first);
}

TEST_P(NodeMergeIn, TheRewindForgetsWhatTheFirstPassLeftInTheSlots) {
  // The first call has no date and no logoff time of its own: it keeps the
  // slot's earlier values, which the second pass must not take from the last call.
  std::string log =
      "nodate 15:00     First online at 2400\r\nUser offline\r\n"
      "22-Dec-26 14:00  Second online at 2400\r\n22-Dec-26 14:30  User offline\r\n";
  for (size_t logs : {1u, 2u}) {
    Merge merge(std::vector<std::string>(logs, log));
    std::vector<CallerRecord> first, second;
    merge.merge().readAhead(GetParam());
    while (const CallerRecord* record = merge.merge().nextCall()) first.push_back(*record);
    merge.merge().rewind();
    // Reading ahead is asked for again after the rewind, as the helper does at the start of each
    // pass.
    merge.merge().readAhead(GetParam());
    while (const CallerRecord* record = merge.merge().nextCall()) second.push_back(*record);
    ASSERT_EQ(first.size(), 2 * logs);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      // Day and logoff time are the fields the first call lacks. Had the last call's values stayed
      // in the slot, the second pass would show it with day 22 and a logoff at 14:30.
      EXPECT_EQ(second[i].day, first[i].day);
      EXPECT_EQ(second[i].offMin, first[i].offMin);
      EXPECT_EQ(second[i].offHour, first[i].offHour);
      EXPECT_EQ(second[i].name.view(), first[i].name.view());
    }
  }
}

TEST(NodeMerge, ReadAheadGivesTheSameCallsAndCheckpoints) {
  std::vector<std::string> logs = busyLogs(5, 300);
  // A log that does not open in the middle and an empty one at the end check that the threads keep
  // each call with its own node.
  logs.insert(logs.begin() + 2, "missing");
  logs.push_back("");
  Merge plain(logs);
  std::vector<std::string> expected = plain.described();
  // Guards against two nearly empty lists comparing equal; the five busy logs hold 1500 headers.
  ASSERT_GT(expected.size(), 1200u);
  for (unsigned threads : {1u, 2u, 4u}) {
    Merge ahead(logs);
    ahead.merge().readAhead(threads);
    EXPECT_EQ(ahead.described(), expected) << threads << " threads";
    EXPECT_EQ(ahead.merge().nextCall(), nullptr);
  }
}

TEST(NodeMerge, TakenBackFromItsThreadsPartWayTheMergeCarriesOnAlike) {
  const std::vector<std::string> logs = busyLogs(3, 200);
  Merge plain(logs);
  const std::vector<Delivered> expected = plain.pass();
  // The counts cover a merge taken back before its first call, around 32 calls, and at the last of
  // the 600 calls written, when nothing is left to read.
  for (size_t takenBack : {0u, 1u, 31u, 32u, 33u, 64u, 97u, 599u, 600u}) {
    Merge ahead(logs);
    ahead.merge().readAhead(2);
    std::vector<Delivered> calls;
    // Zero needs its own line, as the check in the loop first runs with one call already taken.
    if (takenBack == 0) ahead.merge().limitToCurrentLengths();
    while (const CallerRecord* record = ahead.merge().nextCall()) {
      calls.push_back({std::string(record->name.view()), record->node});
      if (calls.size() == takenBack) ahead.merge().limitToCurrentLengths();
    }
    EXPECT_EQ(calls, expected) << "taken back after " << takenBack << " calls";
  }
}

TEST(NodeMerge, ASecondPassResumesAtACheckpointTakenWhileReadingAhead) {
  const std::vector<std::string> logs = busyLogs(4, 150);
  Merge plain(logs);
  const std::vector<std::string> expected = plain.described();
  Merge ahead(logs);
  ahead.merge().readAhead(3);
  std::vector<MergeCheckpoint> checkpoints;
  while (ahead.merge().nextCall() != nullptr) checkpoints.push_back(ahead.merge().checkpoint());
  ASSERT_EQ(checkpoints.size(), expected.size());
  // Grown between the passes, as a board's logs are; the second pass does not see it.
  ahead.file(0).append(call("31-Dec-26", "23:00", "Too Late"));
  ParserOptions options;
  options.rating = kDefaultRating;
  LogParser parser(options);
  // The first, an early, a middle and the last checkpoint; from the last one the resumed call is
  // all that remains. The braces give the list elements one type, which the loop needs to deduce
  // it.
  for (size_t at : {size_t{0}, size_t{17}, checkpoints.size() / 2, checkpoints.size() - 1}) {
    // The resumed pass may read ahead too, from nodes that hold calls.
    for (bool readOn : {false, true}) {
      ahead.merge().rewind();
      // Resuming returns the call the checkpoint was taken after, not the one following it:
      // checkpoint 17 gives the 18th call again. That is why the expected list below starts at the
      // same index.
      const CallerRecord* resumed = ahead.merge().resume(checkpoints[at], parser);
      // Stops the test here, since the next line reads through the pointer.
      ASSERT_NE(resumed, nullptr);
      std::vector<std::string> rest{describe(*resumed) + describe(ahead.merge().checkpoint())};
      if (readOn) ahead.merge().readAhead(2);
      for (std::string& next : ahead.described()) rest.push_back(next);
      EXPECT_EQ(rest,
                std::vector<std::string>(expected.begin() + static_cast<long>(at), expected.end()))
          << "resumed at call " << at + 1 << (readOn ? ", read ahead" : "");
    }
  }
}

TEST_P(NodeMergeIn, ACallAfterACrashedOneIsReadAgainFromItsHeader) {
  // Ann's and Dan's calls have no logoff line: the next header ends them.
  const std::string ann = "22-Dec-26 09:00  Ann online at 2400 baud\r\nInvalid password\r\n";
  const std::string node1 =
      ann + call("22-Dec-26", "10:00", "Cat") + call("22-Dec-26", "11:00", "Eve");
  const std::string node2 = call("22-Dec-26", "09:30", "Bob") +
                            "22-Dec-26 10:30  Dan online at 2400 baud\r\n" +
                            call("22-Dec-26", "12:00", "Fay");
  // Ann's call is known to be over only when Cat's header has been read, so that header must serve
  // twice: as the end of one call and the start of the next. Were it used up, Cat would be lost,
  // and Fay likewise could not be told from a delayed Dan.
  EXPECT_EQ(Merge({node1, node2}, GetParam()).pass(),
            (std::vector<Delivered>{
                {"Ann", 1}, {"Bob", 2}, {"Cat", 1}, {"Dan", 2}, {"Eve", 1}, {"Fay", 2}}));
  ParserOptions options;
  options.rating = kDefaultRating;
  LogParser parser(options);
  // The first pass skims, as a run's counting pass does, and the second parses.
  LogSkimmer skimmer(true);
  for (const auto& logs :
       {std::vector<std::string>{node1, node2}, std::vector<std::string>{node1}}) {
    Merge plain(logs, GetParam());
    const std::vector<std::string> expected = plain.described();
    ASSERT_EQ(expected.size(), 3 * logs.size());
    // Alone, node 1 gives Ann, Cat, Eve; with node 2, Bob at 09:30 comes between Ann and Cat.
    const size_t cat = logs.size() == 1 ? 1 : 2;
    ASSERT_EQ(expected[cat].substr(0, 4), "Cat|");
    plain.merge().rewind();
    EXPECT_EQ(plain.described(), expected) << "after the rewind";
    for (bool readingAhead : {false, true}) {
      // The expected texts come from the parser alone, so a checkpoint left by the skimmer must
      // hold enough for the parser to deliver the same calls in full.
      Merge first(logs, 0, &skimmer);
      if (readingAhead) first.merge().readAhead(2);
      std::vector<MergeCheckpoint> checkpoints;
      while (first.merge().nextCall() != nullptr) checkpoints.push_back(first.merge().checkpoint());
      ASSERT_EQ(checkpoints.size(), expected.size());
      // Cat's call starts on the header that ended Ann's.
      EXPECT_EQ(checkpoints[cat].nodes[0].callStart, ann.size());
      // All checkpoints are tried on one merge, so each rewind also has to undo the resume before
      // it.
      for (size_t at = 0; at < checkpoints.size(); ++at) {
        first.merge().rewind();
        const CallerRecord* resumed = first.merge().resume(checkpoints[at], parser);
        ASSERT_NE(resumed, nullptr);
        std::vector<std::string> rest{describe(*resumed) + describe(first.merge().checkpoint())};
        for (std::string& next : first.described()) rest.push_back(next);
        EXPECT_EQ(rest, std::vector<std::string>(expected.begin() + static_cast<long>(at),
                                                 expected.end()))
            << logs.size() << " logs, resumed at call " << at + 1
            << (readingAhead ? ", read ahead" : "");
      }
    }
  }
}

TEST(NodeMerge, AMergeReadingAheadCanBeLeftAtAnyTime) {
  for (size_t taken : {0u, 1u, 100u}) {
    // Of 1920 calls at most 100 are taken, so the merge is destroyed at the end of each round with
    // most of its logs undelivered. The test passes when that neither hangs nor crashes.
    Merge ahead(busyLogs(16, 120));
    ahead.merge().readAhead(4);
    for (size_t i = 0; i < taken; ++i) ASSERT_NE(ahead.merge().nextCall(), nullptr);
  }  // the threads stop with the merge, wherever they were
}

// Test names must be unique within a suite, so a second nonzero thread count would need a name of
// its own here.
std::string sourceName(const ::testing::TestParamInfo<unsigned>& info) {
  return info.param == 0 ? "ReadWhenTaken" : "ReadAhead";
}
INSTANTIATE_TEST_SUITE_P(, NodeMergeIn, ::testing::Values(0u, 2u), sourceName);

}  // namespace
}  // namespace mdr
