#include "emulated_terminal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace emulated {
namespace {

// The terminal tests play into both setups and rely on the one that stays
// not homing by itself; a clear may come cut between two plays.
TEST(EmulatedTerminal, ClearLeavesTheCursorAsSetUp) {
  struct Case {
    AfterClear afterClear;
    std::u32string firstRow, secondRow;
  };
  for (const Case& c :
       {Case{AfterClear::kHome, U"x    ", U"     "}, Case{AfterClear::kStay, U"     ", U"   x "}}) {
    Terminal terminal(2, 5, Input::kEightBit, c.afterClear);
    terminal.play("one\r\ntwo\x1B[2");
    terminal.play("Jx");
    EXPECT_EQ(terminal.rows(), (std::vector<std::u32string>{c.firstRow, c.secondRow}));
  }
}

// Only a clear of the whole screen homes, however its 2 is written.
TEST(EmulatedTerminal, HomesAfterWholeScreenClearsAlone) {
  struct Case {
    const char* sequence;
    bool homes;
  };
  for (const Case& c : {Case{"\x1B[2J", true}, Case{"\x1B[02J", true}, Case{"\x1B[2;5J", true},
                        Case{"\x1B[J", false}, Case{"\x1B[1J", false}, Case{"\x1B[22J", false},
                        Case{"\x1B[?2J", false}, Case{"\x1B[2K", false}}) {
    Terminal terminal(2, 5, Input::kUtf8, AfterClear::kHome);
    terminal.play(std::string("one\r\ntwo") + c.sequence);
    const Terminal::Position cursor = terminal.cursor();
    EXPECT_EQ(cursor.row, c.homes ? 0 : 1) << c.sequence + 1;
    EXPECT_EQ(cursor.column, c.homes ? 0 : 3) << c.sequence + 1;
  }
}

// As on a PC, saving and restoring moves the cursor alone, even when the
// sequences come cut between plays.
TEST(EmulatedTerminal, SavesAndRestoresTheCursorPosition) {
  for (Input input : {Input::kUtf8, Input::kEightBit}) {
    Terminal terminal(2, 5, input, AfterClear::kStay);
    terminal.play("ab\x1B[");
    terminal.play("scd\r\nxy\x1B");
    terminal.play("[uZ");
    EXPECT_EQ(terminal.rows(), (std::vector<std::u32string>{U"abZd ", U"xy   "}));
  }
}

TEST(EmulatedTerminal, EightBitInputRefusesC1Bytes) {
  Terminal terminal(1, 5, Input::kEightBit, AfterClear::kStay);
  EXPECT_THROW(terminal.play("ab\x85"), std::invalid_argument);
  EXPECT_EQ(terminal.rows(), (std::vector<std::u32string>{U"     "}));
  EXPECT_EQ(Terminal::shownAs("Az\x7F\x85"), U"Az\uFFFD\uFFFD");
}

TEST(EmulatedTerminal, CellsKeepColoursAndAttributes) {
  Terminal terminal(1, 6, Input::kUtf8, AfterClear::kStay);
  terminal.play("\x1B[1;34;47mA\x1B[0;5;7mB\x1B[0mC\x1B[38;5;200m\xE4\xB8\xAD");
  const Colour blue{.kind = Colour::Kind::kAnsi, .ansi = 4};
  const Colour white{.kind = Colour::Kind::kAnsi, .ansi = 7};
  // 200 in the 256-colour cube: red 5, green 0, blue 4 of 5, in libvterm's steps of 0x33.
  const Colour pink{.kind = Colour::Kind::kRgb, .red = 0xFF, .green = 0x00, .blue = 0xCC};
  EXPECT_EQ(terminal.cell(0, 0), (Cell{U'A', blue, white, true, false, false}));
  EXPECT_EQ(terminal.cell(0, 1), (Cell{U'B', {}, {}, false, true, true}));
  EXPECT_EQ(terminal.cell(0, 2), (Cell{U'C', {}, {}, false, false, false}));
  // A wide character's right half reads as a blank.
  EXPECT_EQ(terminal.cell(0, 3), (Cell{U'中', pink, {}, false, false, false}));
  EXPECT_EQ(terminal.cell(0, 4).character, U' ');
}

TEST(EmulatedTerminal, CountsLinesScrolledOff) {
  Terminal terminal(2, 3, Input::kEightBit, AfterClear::kStay);
  terminal.play("1\r\n2");
  EXPECT_EQ(terminal.linesScrolledOff(), 0);
  terminal.play("\r\n3\r\n4");
  EXPECT_EQ(terminal.linesScrolledOff(), 2);
  EXPECT_EQ(terminal.rows(), (std::vector<std::u32string>{U"3  ", U"4  "}));
}

}  // namespace
}  // namespace emulated
