/*
 * Runs the pager on string streams and compares all it writes, and the input it leaves unread,
 * with a table. The three pages differ only in their first character, which shows which of them
 * were drawn.
 */
#include "pager.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mdrview {
namespace {

std::vector<Screen> threePages() {
  std::vector<Screen> screens;
  for (char32_t mark : {U'1', U'2', U'3'}) {
    Screen screen(4, 2);
    screen.at(0, 0) = {mark, 7, 0, false};
    // Counted from 0, so the pager's escape says row 2, column 3.
    screen.cursorRow = 1;
    screen.cursorColumn = 2;
    screens.push_back(screen);
  }
  return screens;
}

TEST(Pager, ShowsEachPageOnAClearedScreenAndWaits) {
  struct Case {
    std::string keys;
    std::string shown;
    std::string unread;  // what the pager left for later
  };
  const std::string clear = "\x1b[0m\x1b[H\x1b[2J";
  const std::string cursor = "\x1b[2;3H";
  // The "\n" after each digit parts the two rows; the blank second row gets no line end.
  const std::vector<Case> cases = {
      {"\n\n\nmore\n", clear + "1\n" + cursor + clear + "2\n" + cursor + clear + "3\n" + cursor,
       "more\n"},
      {"\nq\n\n", clear + "1\n" + cursor + clear + "2\n" + cursor, "\n"},
      // Without input left, the remaining pages follow at once.
      {"\n", clear + "1\n" + cursor + clear + "2\n" + cursor + clear + "3\n" + cursor, ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.keys);
    std::ostringstream out;
    Pager(out, in, {false, BlinkStyle::kBlink}).run(threePages());
    EXPECT_EQ(out.str(), c.shown + "\x1b[0m\n") << c.keys;
    // Reads the stream's buffer directly, so it works even after the pager has met the end of
    // input.
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.unread) << c.keys;
  }
}

}  // namespace
}  // namespace mdrview
