#include "run/call_feed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mdr {
namespace {

class CallFeedIn : public ::testing::TestWithParam<Concurrency> {};

// `count` calls numbered in their logon minute, then the end; or a failure
// there when `failing`.
std::function<const CallerRecord*()> numberedCalls(int count, bool failing = false) {
  return [count, failing, record = CallerRecord(), given = 0]() mutable -> const CallerRecord* {
    if (given == count) {
      if (failing) throw std::runtime_error("the log failed");
      return nullptr;
    }
    record.onMin = static_cast<uint16_t>(given++);
    return &record;
  };
}

// The logon minutes of the calls of the feed's batches, until `count` came
// or the feed ended.
std::vector<int> minutesOf(CallFeed& feed, size_t count) {
  std::vector<int> minutes;
  while (minutes.size() < count) {
    const CallFeed::Batch* batch = feed.next();
    if (batch == nullptr) break;
    EXPECT_FALSE(batch->calls.empty());
    EXPECT_EQ(batch->shownBefore, minutes.size());
    for (const CallerRecord& call : batch->calls) minutes.push_back(call.onMin);
    // The calls stay as they are while the feed reads on.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (size_t i = 0; i < batch->calls.size(); ++i)
      EXPECT_EQ(batch->calls[i].onMin, minutes[minutes.size() - batch->calls.size() + i]);
  }
  return minutes;
}

std::vector<int> upTo(int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(i);
  return numbers;
}

TEST_P(CallFeedIn, TheCallsComeOutInTheirOrderThenTheEnd) {
  const int kCalls = 1000;
  CallFeed feed(numberedCalls(kCalls), GetParam());
  EXPECT_EQ(minutesOf(feed, kCalls + 1), upTo(kCalls));
  EXPECT_EQ(feed.next(), nullptr);
}

TEST_P(CallFeedIn, AFailureOfTheSourceComesAfterTheCallsBeforeIt) {
  CallFeed feed(numberedCalls(300, true), GetParam());
  EXPECT_EQ(minutesOf(feed, 300), upTo(300));
  EXPECT_THROW(while (feed.next() != nullptr){}, std::runtime_error);
}

TEST_P(CallFeedIn, LeftPartWayItReadsNoMoreThanAFewBatchesAhead) {
  int given = 0;
  CallerRecord record;
  {
    CallFeed feed([&] { return ++given, &record; }, GetParam());
    for (int i = 0; i < 2; ++i) ASSERT_NE(feed.next(), nullptr);
  }
  // The batch taken from, four waiting and one that waits for room.
  EXPECT_LE(given, (GetParam().threaded() ? 7 : 2) * 128);
}

INSTANTIATE_TEST_SUITE_P(, CallFeedIn, ::testing::Values(Concurrency{1}, Concurrency{2}),
                         [](const auto& info) {
                           return info.param.threaded() ? "Threads" : "OneThread";
                         });

}  // namespace
}  // namespace mdr
