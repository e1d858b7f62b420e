#include "playback.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mdrview {
namespace {

using testing::asciiPageLines;
using testing::kSampleHeight;
using testing::kSampleWidth;
using testing::readTestData;
using testing::screenLines;

std::vector<Screen> play(const std::string& name, int width = kSampleWidth) {
  return playBulletin(splitBulletin(readTestData(name)), width, kSampleHeight);
}

// Each file, played page by page, shows on every page exactly the text of the ASCII page.
TEST(Playback, EveryPageShowsTheAsciiPage) {
  struct Case {
    const char* file;
    const char* ascii;
    int asciiWidth;  // 0: the ASCII file has line ends
  };
  for (Case c :
       {Case{"callers.asc", "callers.asc", 0}, Case{"callers-plain.ans", "callers.asc", 0},
        Case{"callers-fancy.ans", "callers.asc", 0}, Case{"noeol.asc", "noeol.asc", kSampleWidth},
        Case{"noeol.ans", "noeol.asc", kSampleWidth}}) {
    Bulletin ascii = splitBulletin(readTestData(c.ascii));
    std::vector<Screen> screens = play(c.file);
    ASSERT_EQ(screens.size(), ascii.pages.size()) << c.file;
    for (size_t page = 0; page < screens.size(); ++page) {
      EXPECT_EQ(screenLines(screens[page]), asciiPageLines(ascii.pages[page], c.asciiWidth))
          << c.file << " page " << page + 1;
    }
  }
}

TEST(Playback, FancyPagesKeepTheColoursOfWhatTheyRedraw) {
  std::vector<Screen> screens = play("callers-fancy.ans");
  struct Case {
    size_t page;
    int row, column;
    Cell cell;
  };
  const std::vector<Case> cases = {
      // The header on blue, redrawn on every page.
      {2, 1, 1, {U' ', 11, 4, false}},
      {2, 1, 27, {U'2', 11, 4, false}},
      // The rule, stepped over, still as page 1 drew it.
      {2, 2, 5, {U'─', 12, 0, false}},
      // A caller's time and name as page 2 wrote them.
      {2, 3, 2, {U'1', 6, 0, false}},
      {2, 3, 12, {U'½', 15, 0, false}},
      // The blinking prompt; on the closing page the lines below it are erased.
      {3, 5, 0, {U'-', 11, 0, true}},
      {3, 6, 0, {U' ', 7, 0, false}},
      {3, 7, 10, {U' ', 7, 0, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screens[c.page - 1].at(c.row, c.column), c.cell)
        << "page " << c.page << " row " << c.row << " column " << c.column;
  }
}

TEST(Playback, PcTerminalRules) {
  struct Case {
    std::string name;
    std::vector<std::string> pages;
    std::vector<std::string> lastScreen;
  };
  const std::vector<Case> cases = {
      // Clearing the screen also homes the cursor: bulletins of earlier
      // versions start their pages with a clear alone.
      {"clear homes", {"first\r\nsecond", "\x1b[0m\x1b[2Jthird"}, {"third"}},
      // Today's bulletins home the cursor themselves after the clear.
      {"clear and home", {"first\r\nsecond", "\x1b[0m\x1b[2J\x1b[Hthird"}, {"third"}},
      // A form feed clears too.
      {"form feed", {"\fone", "\ftwo"}, {"two"}},
      // More lines than the screen has scroll the top ones away.
      {"scrolls",
       {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10"},
       {"3", "4", "5", "6", "7", "8", "9", "10"}},
      // Lines exactly as wide as the screen wrap once, even with a line end after them.
      {"full width",
       {std::string(kSampleWidth, 'a') + "\r\nb"},
       {std::string(kSampleWidth, 'a'), "b"}},
      {"cursor down", {"abc\r\nxyz", "\x1b[1;1H\x1b[B\x1b[K\x1b[2C!"}, {"abc", "  !"}},
      // Saving and restoring the cursor moves only the cursor.
      {"save and restore", {"ab\x1b[scd\r\nxy\x1b[uZ"}, {"abZd", "xy"}},
  };
  for (const Case& c : cases) {
    Bulletin bulletin{c.pages};
    std::vector<Screen> screens = playBulletin(bulletin, kSampleWidth, kSampleHeight);
    ASSERT_EQ(screens.size(), c.pages.size()) << c.name;
    EXPECT_EQ(screenLines(screens.back()), c.lastScreen) << c.name;
  }
}

TEST(Playback, CursorEndsWhereThePageLeftIt) {
  std::vector<Screen> screens = play("callers-fancy.ans");
  EXPECT_EQ(screens[0].cursorRow, 7);
  EXPECT_EQ(screens[0].cursorColumn, 28);
  EXPECT_EQ(screens[2].cursorRow, 7);
  EXPECT_EQ(screens[2].cursorColumn, 0);
}

}  // namespace
}  // namespace mdrview
