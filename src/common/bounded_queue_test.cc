/*
 * Tests the queue between two threads, and its doorbell: order and capacity, how closing and
 * stopping end each side, and how items given back are counted and reused. Where a thread is
 * needed, the test joins it before the queue goes out of scope.
 */
#include "common/bounded_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mdr {
namespace {

TEST(BoundedQueue, ItemsCrossInTheirOrderAndTheProducerStaysWithinTheCapacity) {
  BoundedQueue<int> queue(3);
  std::atomic<int> pushed{0};
  std::thread producer([&] {
    for (int i = 0; i < 1000; ++i) {
      int item = i;
      if (!queue.push(item)) return;
      // Counted only after push() returned, so the count never runs ahead of what the queue
      // accepted.
      pushed = i + 1;
    }
    // Without closing, the loop below would wait forever after the last item.
    queue.close();
  });
  std::vector<int> taken;
  for (int item; queue.pop(item);) {
    // This item, the three behind it, and no more.
    EXPECT_LE(pushed.load(), static_cast<int>(taken.size()) + 4);
    taken.push_back(item);
  }
  producer.join();
  ASSERT_EQ(taken.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(taken[i], i);
}

TEST(BoundedQueue, AFailureItClosedWithComesAfterTheItemsBeforeIt) {
  BoundedQueue<int> queue(4);
  for (int i : {1, 2}) queue.push(i);
  queue.close(std::make_exception_ptr(std::runtime_error("read failed")));
  int item = 0;
  EXPECT_TRUE(queue.pop(item));
  EXPECT_EQ(item, 1);
  EXPECT_TRUE(queue.pop(item));
  EXPECT_EQ(item, 2);
  EXPECT_THROW(queue.pop(item), std::runtime_error);
  // The failure stays in the queue, so a second pop() throws it again.
  EXPECT_THROW(queue.pop(item), std::runtime_error);
}

TEST(BoundedQueue, StoppingFreesAWaitingProducerAndDropsWhatIsLeft) {
  BoundedQueue<std::vector<int>> queue(1);
  std::vector<int> first{1};
  ASSERT_TRUE(queue.push(first));
  std::thread producer([&] {
    std::vector<int> second{2};
    // Holds whether push() was already waiting or starts after the stop: both ways it returns
    // false and leaves the item alone.
    EXPECT_FALSE(queue.push(second));
    EXPECT_EQ(second, std::vector<int>{2});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // most likely waiting by now
  queue.stop();
  producer.join();
  std::vector<int> item;
  EXPECT_FALSE(queue.pop(item));
  EXPECT_TRUE(item.empty());
}

TEST(BoundedQueue, AFailureItStoppedWithReachesTheProducer) {
  BoundedQueue<int> queue(2);
  queue.stop(std::make_exception_ptr(std::runtime_error("write failed")));
  int item = 1;
  EXPECT_THROW(queue.push(item), std::runtime_error);
  // drain() throws as well, though the queue is empty and nothing is in hand.
  EXPECT_THROW(queue.drain(), std::runtime_error);
}

TEST(BoundedQueue, DrainingWaitsForEveryItemToBeGivenBack) {
  BoundedQueue<int> queue(2);
  std::atomic<int> done{0};
  std::thread consumer([&] {
    for (int item; queue.pop(item);) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Counted before the item is given back, so once drain() returns all five are in the count.
      ++done;
      queue.giveBack(item);
    }
  });
  for (int i = 0; i < 5; ++i) queue.push(i);
  queue.drain();
  EXPECT_EQ(done.load(), 5);
  // The consumer is waiting in pop() for a sixth item; stopping makes that return false and ends
  // its loop.
  queue.stop();
  consumer.join();
}

TEST(BoundedQueue, ItemsGivenBackAreFilledAgainAsManyAsItHoldsAtMost) {
  BoundedQueue<std::vector<int>> queue(2);
  // Three are given back to a queue of two slots, so the third is dropped and only two spares can
  // be taken.
  for (int i = 0; i < 3; ++i) queue.giveBack(std::vector<int>(100, i));
  std::vector<int> spare;
  EXPECT_TRUE(queue.takeSpare(spare));
  EXPECT_EQ(spare.size(), 100u);
  EXPECT_TRUE(queue.takeSpare(spare));
  EXPECT_FALSE(queue.takeSpare(spare));
}

TEST(BoundedQueue, ItsDoorbellRingsWhenItemsAreTakenOrTheQueueStops) {
  Doorbell bell;
  BoundedQueue<int> a(1, &bell), b(1, &bell);
  for (BoundedQueue<int>* queue : {&a, &b}) {
    int item = 0;
    queue->push(item);
    EXPECT_FALSE(queue->hasRoom());
  }
  // Read before the consumer starts: a ring that comes before waitPast() still differs from this
  // count and is not missed.
  uint64_t seen = bell.rings();
  std::thread consumer([&] {
    int item;
    b.pop(item);
  });
  bell.waitPast(seen);
  consumer.join();
  EXPECT_FALSE(a.hasRoom());
  EXPECT_TRUE(b.hasRoom());
  seen = bell.rings();
  // A stopped queue reports room even with its slot filled before, because push() would no longer
  // wait.
  a.stop();
  EXPECT_NE(bell.rings(), seen);
  EXPECT_TRUE(a.hasRoom());
}

}  // namespace
}  // namespace mdr
