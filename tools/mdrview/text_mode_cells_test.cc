/*
 * Checks the attribute byte of single cells, then the byte order of a whole small screen.
 */
#include "text_mode_cells.h"

#include <gtest/gtest.h>

namespace mdrview {
namespace {

TEST(TextModeCells, AttributesUseThePcColourNumbers) {
  struct Case {
    Cell cell;
    uint8_t attribute;
  };
  // Red and blue trade places between the two numberings: red on cyan is 1 on 6 in ANSI and 4 on 3
  // on the PC, hence 0x34.
  for (Case c : {Case{{U'A', 7, 0, false}, 0x07}, Case{{U'A', 11, 4, false}, 0x1E},
                 Case{{U'A', 1, 6, false}, 0x34}, Case{{U'A', 12, 3, true}, 0xE9},
                 Case{{U'A', 6, 1, false}, 0x43}, Case{{U'A', 8, 0, true}, 0x88}}) {
    EXPECT_EQ(textModeAttribute(c.cell), c.attribute) << int(c.attribute);
  }
}

TEST(TextModeCells, CharactersBecomeCodePage437) {
  Screen screen(3, 2);
  screen.at(0, 0) = {U'╔', 12, 0, false};
  screen.at(0, 1) = {U'ü', 7, 0, false};
  screen.at(0, 2) = {U'€', 7, 0, false};  // not in the code page
  // Blink, blue and light grey make 0x80 + 0x10 + 0x07 = 0x97. The two cells before this one stay
  // untouched and come out as a space with 0x07.
  screen.at(1, 2) = {U'☺', 7, 4, true};
  const std::vector<uint8_t> expected = {0xC9, 0x09, 0x81, 0x07, '?',  0x07,
                                         ' ',  0x07, ' ',  0x07, 0x01, 0x97};
  EXPECT_EQ(toTextModeCells(screen), expected);
}

}  // namespace
}  // namespace mdrview
