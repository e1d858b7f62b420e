/*
 * Checks the escape for single colour sets, then whole screens written with and without colours,
 * including which blanks at a line's end are kept.
 */
#include "text_writer.h"

#include <gtest/gtest.h>

namespace mdrview {
namespace {

Screen sample() {
  // Row 0: "Hi" in bright white on blue, then a blue blank; row 1: "ok" then default blanks.
  Screen screen(4, 3);
  screen.at(0, 0) = {U'H', 15, 4, false};
  screen.at(0, 1) = {U'i', 15, 4, false};
  // This blank is visible because of its blue background, so it stays in the output, while the
  // default blank after it is dropped.
  screen.at(0, 2) = {U' ', 15, 4, false};
  screen.at(1, 0) = {U'o', 3, 0, true};
  screen.at(1, 1) = {U'k', 3, 0, true};
  return screen;
}

TEST(TextWriter, SgrSelectsEachColourFromScratch) {
  struct Case {
    ShownColours colours;
    const char* sgr;
  };
  // Numbers from 8 up use the bright codes: background 12 becomes 104 and foreground 15 becomes
  // 97.
  for (Case c : {Case{{7, 0, false}, "\x1b[0;40;37m"}, Case{{11, 4, false}, "\x1b[0;44;93m"},
                 Case{{1, 6, true}, "\x1b[0;5;46;31m"}, Case{{15, 12, false}, "\x1b[0;104;97m"}}) {
    // The + 1 skips the ESC, so a failure message prints the escape instead of performing it.
    EXPECT_EQ(sgrFor(c.colours), c.sgr) << c.sgr + 1;
  }
}

TEST(TextWriter, WritesEveryLineWithItsColours) {
  struct Case {
    TextStyle style;
    std::string text;
  };
  // With kBrightBackground, blinking on black turns into background 8, which is written as 100 in
  // place of "5;40". The empty third row still gives its own "\n".
  const std::vector<Case> cases = {
      {{true, BlinkStyle::kBlink}, "\x1b[0;44;97mHi \x1b[0m\n\x1b[0;5;40;33mok\x1b[0m\n\n"},
      {{true, BlinkStyle::kBrightBackground},
       "\x1b[0;44;97mHi \x1b[0m\n\x1b[0;100;33mok\x1b[0m\n\n"},
      {{false, BlinkStyle::kBlink}, "Hi \nok\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(screenToText(sample(), c.style), c.text);
}

TEST(TextWriter, BlanksOnBlackAreLeftOffTheEnd) {
  Screen screen(5, 1);
  screen.at(0, 0) = {U'╔', 7, 0, false};
  screen.at(0, 2) = {U' ', 12, 0, false};  // a coloured blank still shows nothing
  EXPECT_EQ(screenToText(screen, {}), "╔\n");
}

}  // namespace
}  // namespace mdrview
