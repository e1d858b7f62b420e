#include "run/call_feed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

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

TEST_P(CallFeedIn, TheCallsComeOutInTheirOrderThenTheEnd) {
  const int kCalls = 1000;
  CallFeed feed(numberedCalls(kCalls), GetParam());
  for (int i = 0; i < kCalls; ++i) {
    const CallerRecord* call = feed.next();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->onMin, i);
    // A call stays as it is while the feed reads on.
    if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(call->onMin, i);
  }
  EXPECT_EQ(feed.next(), nullptr);
  EXPECT_EQ(feed.next(), nullptr);
}

TEST_P(CallFeedIn, AFailureOfTheSourceComesAfterTheCallsBeforeIt) {
  CallFeed feed(numberedCalls(300, true), GetParam());
  for (int i = 0; i < 300; ++i) ASSERT_EQ(feed.next()->onMin, i);
  EXPECT_THROW(feed.next(), std::runtime_error);
}

TEST_P(CallFeedIn, LeftPartWayItReadsNoMoreThanAFewBatchesAhead) {
  int given = 0;
  CallerRecord record;
  {
    CallFeed feed([&] { return ++given, &record; }, GetParam());
    for (int i = 0; i < 10; ++i) ASSERT_NE(feed.next(), nullptr);
  }
  // The batch taken from, four waiting and one that waits for room.
  EXPECT_LE(given, GetParam().threaded() ? 6 * 128 : 10);
}

INSTANTIATE_TEST_SUITE_P(, CallFeedIn, ::testing::Values(Concurrency{1}, Concurrency{2}),
                         [](const auto& info) {
                           return info.param.threaded() ? "Threads" : "OneThread";
                         });

}  // namespace
}  // namespace mdr
