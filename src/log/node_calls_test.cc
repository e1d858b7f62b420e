/*
 * Checks that a log's calls come out alike whether they are read when taken or ahead in threads.
 * callsOf builds the source that the test parameter asks for, and the tests take calls from it by
 * log index. Two tests use a toy reader that makes a call of each line, so names and positions are
 * easy to predict; the third uses the real parser on calls that end at the next header.
 */
#include "log/node_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/settings.h"
#include "log/log_parser.h"
#include "log/read_ahead.h"
#include "unit_support.h"

namespace mdr {
namespace {

// A call a line: its name is the line; "fail" throws, as a reader that runs
// out of memory would.
class LineCalls : public CallReader {
 public:
  bool readCall(LineReader& log, CallerRecord& record) const override {
    std::string_view line;
    if (!log.next(line)) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // The line is consumed by now, but the record is still untouched.
    if (line == "fail") throw std::runtime_error("failed");
    record.resetForNextCall();
    record.name.assignShown(line);
    ++record.onMin;  // carried from call to call
    return true;
  }
};

std::string lines(const std::string& prefix, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

// The result points to the reader inside `text`, so `text` has to outlive it.
NodeLog logOf(testing::TextReader& text, const CallerRecord& before = {}) {
  return {&text.reader(), before, text.path()};
}

struct Source {
  unsigned threads;     // none: read when taken
  uint64_t chunkBytes;  // read ahead in chunks of this size
};

// Read when taken, or read ahead in one thread or two, in chunks of a whole
// log or a few lines.
class NodeCallsOf : public ::testing::TestWithParam<Source> {
 protected:
  std::unique_ptr<NodeCalls> callsOf(const CallReader& reader, const std::vector<NodeLog>& logs) {
    if (GetParam().threads > 0)
      return std::make_unique<ReadAhead>(files_, reader, logs, GetParam().threads,
                                         GetParam().chunkBytes);
    std::vector<ReadWhenTaken::Slot> slots;
    // The source keeps the address of each element. Without room for all of them up front, a
    // growing vector would move the earlier ones and leave those pointers dangling; a second
    // callsOf in one test could do the same.
    slots_.reserve(logs.size());
    for (const NodeLog& log : logs) slots.push_back({log.reader, &slots_.emplace_back(log.before)});
    return std::make_unique<ReadWhenTaken>(reader, std::move(slots));
  }

 private:
  NativeFileSystem files_;
  // Kept in the fixture, so that it outlasts the source, which a test holds in a local variable.
  std::vector<LoggedCall> slots_;
};

TEST_P(NodeCallsOf, EachLogsCallsComeOutInTheirOrderWithWhereTheyStand) {
  testing::TextReader first(lines("a", 100)), second(lines("b", 3)), third("");
  LineCalls reader;
  CallerRecord before;
  // Call 0 takes over 40 and leaves 41, which call 1 takes over, and so on. A call read over the
  // wrong record shows up as a wrong carried minute.
  before.onMin = 40;
  std::unique_ptr<NodeCalls> calls =
      callsOf(reader, {logOf(first, before), {}, logOf(second, before), logOf(third, before)});
  NodeCalls& ahead = *calls;
  uint64_t start = 0;
  for (int i = 0; i < 100; ++i) {
    const LoggedCall* call = ahead.take(0);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->record.name.view(), "a" + std::to_string(i));
    EXPECT_EQ(call->carried.onMin, 40 + i);  // what the call before left
    // Calls stand end to end: "a0" and its newline fill bytes 0 to 3, so "a1" starts at 3.
    EXPECT_EQ(call->start, start);
    start = call->end;
  }
  EXPECT_EQ(ahead.take(0), nullptr);
  EXPECT_EQ(ahead.take(1), nullptr);  // takes no part
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ahead.take(2)->record.name.view(), "b" + std::to_string(i));
  EXPECT_EQ(ahead.take(2), nullptr);
  EXPECT_EQ(ahead.take(3), nullptr);
}

TEST_P(NodeCallsOf, AFailureComesAfterTheCallsBeforeItAndOnlyInItsLog) {
  testing::TextReader failing(lines("a", 40) + "fail\n" + lines("z", 5)), other(lines("b", 70));
  LineCalls reader;
  std::unique_ptr<NodeCalls> calls = callsOf(reader, {logOf(failing), logOf(other)});
  NodeCalls& ahead = *calls;
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(ahead.take(0)->record.name.view(), "a" + std::to_string(i));
  // The error belongs to the 41st take, even if a thread has already reached that line while
  // earlier calls were waiting.
  EXPECT_THROW(ahead.take(0), std::runtime_error);
  // The other log is first taken from after the throw, and still has to give all its calls.
  for (int i = 0; i < 70; ++i)
    ASSERT_EQ(ahead.take(1)->record.name.view(), "b" + std::to_string(i));
  EXPECT_EQ(ahead.take(1), nullptr);
}

TEST_P(NodeCallsOf, ACallCutShortByAHeaderEndsWhereTheNextOneStarts) {
  const std::string crashed = "22-Dec-26 09:00  Ann online at 2400 baud\r\nInvalid pass\r\n";
  const std::string next = "22-Dec-26 10:00  Cat online at 2400 baud\r\nUser offline\r\n";
  testing::TextReader log(crashed + next + crashed + next);
  ParserOptions options;
  options.rating = kDefaultRating;
  LogParser parser(options);
  std::unique_ptr<NodeCalls> calls = callsOf(parser, {logOf(log, startOfRunRecord(1))});
  NodeCalls& ahead = *calls;
  // Both texts are 56 bytes long, so a is 56 and b is 112. The calls then start at 0, 56, 112 and
  // 168, and each is longer than the small chunks of 5 and 40 bytes.
  const uint64_t a = crashed.size(), b = a + next.size();
  const std::tuple<std::string, uint64_t, uint64_t> expected[] = {
      {"Ann", 0, a}, {"Cat", a, b}, {"Ann", b, a + b}, {"Cat", a + b, 2 * b}};
  for (const auto& [name, start, end] : expected) {
    const LoggedCall* call = ahead.take(0);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(std::tuple(std::string(call->record.name.view()), call->start, call->end),
              std::tuple(name, start, end));
  }
  EXPECT_EQ(ahead.take(0), nullptr);
}

// Only small chunks show in the name: one thread with 5 bytes gives
// "ReadAheadInOneThreadInChunksOf5", while 1 << 20 adds nothing. Names within a suite must be
// unique, so two sources with equal threads and large chunks would clash.
std::string sourceName(const ::testing::TestParamInfo<Source>& info) {
  if (info.param.threads == 0) return "ReadWhenTaken";
  std::string name = info.param.threads == 1 ? "ReadAheadInOneThread" : "ReadAheadInTwoThreads";
  return name +
         (info.param.chunkBytes > 1000 ? "" : "InChunksOf" + std::to_string(info.param.chunkBytes));
}
INSTANTIATE_TEST_SUITE_P(, NodeCallsOf,
                         ::testing::Values(Source{0, 0}, Source{1, 1 << 20}, Source{2, 1 << 20},
                                           Source{1, 5}, Source{2, 40}),
                         sourceName);

}  // namespace
}  // namespace mdr
