/*
 * Tests the order in which CallFilter makes its tests, and the arithmetic of the CALLCOUNT cut.
 * Some calls in the first table fail several tests at once, so a changed order gives a different
 * answer. The second test changes the settings after the filter is made, which works because the
 * filter holds references to them.
 */
#include "select/call_filter.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

// Sets each field the filter reads; startOfRunRecord supplies the others.
CallerRecord call(std::string_view name, bool local, Date date, int16_t level) {
  CallerRecord record = startOfRunRecord(1);
  record.name.assignShown(name);
  record.isLocal = local;
  record.day = date.day;
  record.month = date.month;
  record.year = date.year;
  record.level = level;
  return record;
}

TEST(CallFilter, NamesTheFirstTestThatLeavesACallOut) {
  const Date today{22, 12, 2026};
  const Date yesterday{21, 12, 2026};
  Settings settings;
  settings.callDate = true;
  settings.security = 50;
  IgnoredNames ignored;
  ignored.add("Morvenna");
  CallFilter filter(settings, ignored, today);
  // LOCAL stays at its default of NO. Yesterday's local Morvenna at level 51 fails all four tests
  // and must come out as kIgnored, since the name is looked at first.
  const struct {
    CallerRecord call;
    LeftOutBy expected;
  } cases[] = {
      {call("Ada", false, today, 50), LeftOutBy::kNothing},
      {call("Ada", false, today, -1), LeftOutBy::kNothing},
      {call("Ada", false, today, 51), LeftOutBy::kLevel},
      {call("Ada", false, yesterday, 51), LeftOutBy::kDate},
      {call("Ada", false, {22, 11, 2026}, 0), LeftOutBy::kDate},
      {call("Ada", false, {22, 12, 2025}, 0), LeftOutBy::kDate},
      {call("Ada", true, yesterday, 51), LeftOutBy::kLocal},
      {call("Morvenna", true, yesterday, 51), LeftOutBy::kIgnored},
      // Case and blanks count.
      {call("morvenna", false, today, 0), LeftOutBy::kNothing},
      {call("Morvenna ", false, today, 0), LeftOutBy::kNothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filter.firstFailed(c.call), c.expected) << c.call.name.view();
    EXPECT_EQ(filter.qualifies(c.call), c.expected == LeftOutBy::kNothing);
  }
}

TEST(CallFilter, ReadsTheSettingsAsTheyStandWhenACallIsTested) {
  Settings settings;
  IgnoredNames ignored;
  CallFilter filter(settings, ignored, Date{22, 12, 2026});
  // The old date and the level of 32767 pass under the default settings, so at first only LOCAL
  // leaves this call out.
  CallerRecord local = call("Ada", true, {1, 1, 1999}, 32767);
  EXPECT_EQ(filter.firstFailed(local), LeftOutBy::kLocal);
  settings.local = true;
  EXPECT_EQ(filter.firstFailed(local), LeftOutBy::kNothing);
  settings.callDate = true;
  EXPECT_EQ(filter.firstFailed(local), LeftOutBy::kDate);
  ignored.add("Ada");
  EXPECT_EQ(filter.firstFailed(local), LeftOutBy::kIgnored);
}

TEST(CallCountCut, ShowsTheLastCallCountOrAll) {
  // 65535 of 100000 needs the 32-bit count: cut to 16 bits, 100000 would be 34464 and nothing
  // would be skipped.
  const struct {
    uint16_t callCount;
    uint32_t qualifying;
    uint32_t skipped, shown;
  } cases[] = {
      {0, 10, 0, 10},
      {3, 10, 7, 3},
      {10, 10, 0, 10},
      {50, 10, 0, 10},
      {1, 0, 0, 0},
      {0, 0, 0, 0},
      {65535, 100000, 34465, 65535},
  };
  for (const auto& c : cases) {
    CallCountCut cut = cutToCallCount(c.callCount, c.qualifying);
    EXPECT_EQ(cut.skipped, c.skipped) << c.callCount << " of " << c.qualifying;
    EXPECT_EQ(cut.shown, c.shown) << c.callCount << " of " << c.qualifying;
  }
}

}  // namespace
}  // namespace mdr
