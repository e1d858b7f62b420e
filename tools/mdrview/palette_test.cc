/*
 * Checks the colour conversions and cell comparisons against tables of expected values. Numbers go
 * through htmlColour and both index conversions, while cells go through shownColours, whose result
 * looksAlike compares with the current colours.
 */
#include "palette.h"

#include <gtest/gtest.h>

namespace mdrview {
namespace {

TEST(Palette, PcColoursInAnsiOrder) {
  struct Case {
    int ansi;
    const char* html;
    int pc;
  };
  // The swap leaves the bright bit alone: 11 is 3 + 8, 3 becomes 6, and the PC number is 14.
  for (Case c :
       {Case{0, "#000000", 0}, Case{1, "#AA0000", 4}, Case{3, "#AA5500", 6}, Case{4, "#0000AA", 1},
        Case{6, "#00AAAA", 3}, Case{7, "#AAAAAA", 7}, Case{8, "#555555", 8},
        Case{11, "#FFFF55", 14}, Case{12, "#5555FF", 9}, Case{15, "#FFFFFF", 15}}) {
    EXPECT_EQ(htmlColour(c.ansi), c.html) << c.ansi;
    EXPECT_EQ(ansiToPcIndex(c.ansi), c.pc) << c.ansi;
    EXPECT_EQ(pcToAnsiIndex(c.pc), c.ansi) << c.ansi;
  }
}

TEST(Palette, BlinkShownEitherWay) {
  Cell blinking{U'x', 14, 4, true};
  EXPECT_EQ(shownColours(blinking, BlinkStyle::kBlink), (ShownColours{14, 4, true}));
  // The blink turns into the bright bit of the background: 4 | 8 is 12.
  EXPECT_EQ(shownColours(blinking, BlinkStyle::kBrightBackground), (ShownColours{14, 12, false}));
  Cell steady{U'x', 2, 1, false};
  EXPECT_EQ(shownColours(steady, BlinkStyle::kBrightBackground), (ShownColours{2, 1, false}));
}

TEST(Palette, BlanksShowOnlyTheirBackground) {
  struct Case {
    Cell cell;
    ShownColours current;
    bool alike;
  };
  // A blank matches on background alone, whatever the foreground and blink; a visible character
  // needs all three equal.
  for (Case c : {Case{{U' ', 7, 4, false}, {14, 4, true}, true},
                 Case{{U' ', 7, 4, false}, {7, 0, false}, false},
                 Case{{U'x', 7, 4, false}, {14, 4, false}, false},
                 Case{{U'x', 7, 4, false}, {7, 4, false}, true}}) {
    EXPECT_EQ(looksAlike(c.cell, shownColours(c.cell, BlinkStyle::kBlink), c.current), c.alike);
  }
}

}  // namespace
}  // namespace mdrview
