#include "page_width.h"

#include <gtest/gtest.h>

#include "bulletin.h"
#include "test_support.h"

namespace mdrview {
namespace {

TEST(PageWidth, FollowsTheCursorAcrossALine) {
  struct Case {
    std::string page;
    std::optional<int> widest;
  };
  const std::vector<Case> cases = {
      {"abc\r\nabcdef\r\nab", 6},
      {"\x1b[0;1;34m\xBA\x1b[10C\xBA\r\n", 12},
      {"\x1b[3;40H!\r\n", 40},
      {"abcd\b\b\r\x1b[Kz", 4},
      {"\tx\n", 9},
      // The last line of a page has no end, nor has a line left by a cursor jump.
      {"ab\r\nabcdefgh", 2},
      {"abcdefgh\x1b[2;1Hab\r\n", 2},
      // Without any line end the width is unknown.
      {"\x1b[2;1Hxy\x1b[Bz", std::nullopt},
      {"\x1b[0m\x1b[2J", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(widestLine({c.page}), c.widest) << c.page;
}

TEST(PageWidth, SamplesAreAsWideAsTheirTable) {
  for (const char* name : {"callers.asc", "callers-plain.ans", "callers-fancy.ans"}) {
    EXPECT_EQ(widestLine(splitBulletin(testing::readTestData(name)).pages), testing::kSampleWidth)
        << name;
  }
  for (const char* name : {"noeol.asc", "noeol.ans"}) {
    EXPECT_EQ(widestLine(splitBulletin(testing::readTestData(name)).pages), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace mdrview
