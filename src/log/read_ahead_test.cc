#include "log/read_ahead.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/settings.h"
#include "log/log_parser.h"
#include "unit_support.h"

namespace mdr {
namespace {

// A call a line: its name is the line; "fail" throws, as a reader that runs
// out of memory would.
class LineCalls : public CallReader {
 public:
  // Returns false only at the end of the log. A failing line throws before the record is changed.
  bool readCall(LineReader& log, CallerRecord& record) const override {
    std::string_view line;
    if (!log.next(line)) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line == "fail") throw std::runtime_error("failed");
    record.resetForNextCall();
    record.name.assignShown(line);
    // Counting up, rather than setting a value, makes each record depend on all the calls before
    // it in its log, so a call read over the wrong record shows.
    ++record.onMin;  // carried from call to call
    return true;
  }
};

std::string lines(const std::string& prefix, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

// The second log has no reader and the fourth is empty; both give null at once, without disturbing
// the others.
TEST(ReadAhead, EachLogsCallsComeOutInTheirOrderWithWhereTheyStand) {
  testing::TextReader first(lines("a", 100)), second(lines("b", 3)), third("");
  LineCalls reader;
  CallerRecord before;
  before.onMin = 40;
  ReadAhead ahead(reader,
                  {{&first.reader(), before},
                   {nullptr, {}},
                   {&second.reader(), before},
                   {&third.reader(), before}},
                  2);
  // Each call must start at the byte where the one before ended, which shows that no part of the
  // log is skipped or read twice.
  uint64_t start = 0;
  for (int i = 0; i < 100; ++i) {
    const ReadAhead::Call* call = ahead.take(0);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->record.name.view(), "a" + std::to_string(i));
    // The carried value is the one before the call was read: for the first call it is 40, while
    // its record already says 41.
    EXPECT_EQ(call->carried.onMin, 40 + i);  // what the call before left
    EXPECT_EQ(call->start, start);
    start = call->end;
  }
  EXPECT_EQ(ahead.take(0), nullptr);
  EXPECT_EQ(ahead.take(1), nullptr);  // takes no part
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ahead.take(2)->record.name.view(), "b" + std::to_string(i));
  EXPECT_EQ(ahead.take(2), nullptr);
  EXPECT_EQ(ahead.take(3), nullptr);
}

TEST(ReadAhead, AFailureComesAfterTheCallsBeforeItAndOnlyInItsLog) {
  testing::TextReader failing(lines("a", 40) + "fail\n" + lines("z", 5)), other(lines("b", 70));
  LineCalls reader;
  ReadAhead ahead(reader, {{&failing.reader(), {}}, {&other.reader(), {}}}, 2);
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(ahead.take(0)->record.name.view(), "a" + std::to_string(i));
  // The exception is raised in the taking thread, and only once the 40 calls before it have been
  // handed out. The other log still delivers its 70 calls afterwards.
  EXPECT_THROW(ahead.take(0), std::runtime_error);
  for (int i = 0; i < 70; ++i)
    ASSERT_EQ(ahead.take(1)->record.name.view(), "b" + std::to_string(i));
  EXPECT_EQ(ahead.take(1), nullptr);
}

TEST(ReadAhead, ACallCutShortByAHeaderEndsWhereTheNextOneStarts) {
  const std::string crashed = "22-Dec-26 09:00  Ann online at 2400 baud\r\nInvalid pass\r\n";
  const std::string next = "22-Dec-26 10:00  Cat online at 2400 baud\r\nUser offline\r\n";
  testing::TextReader log(crashed + next + crashed + next);
  ParserOptions options;
  options.rating = kDefaultRating;
  LogParser parser(options);
  ReadAhead ahead(parser, {{&log.reader(), startOfRunRecord(1)}}, 1);
  // Both pieces are 56 bytes long, so the four calls cover 0-56, 56-112, 112-168 and 168-224.
  // Ann's calls must end at 56 and 168, although the parser had to see Cat's header to know they
  // were over.
  const uint64_t a = crashed.size(), b = a + next.size();
  const std::tuple<std::string, uint64_t, uint64_t> expected[] = {
      {"Ann", 0, a}, {"Cat", a, b}, {"Ann", b, a + b}, {"Cat", a + b, 2 * b}};
  for (const auto& [name, start, end] : expected) {
    const ReadAhead::Call* call = ahead.take(0);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(std::tuple(std::string(call->record.name.view()), call->start, call->end),
              std::tuple(name, start, end));
  }
  EXPECT_EQ(ahead.take(0), nullptr);
}

}  // namespace
}  // namespace mdr
