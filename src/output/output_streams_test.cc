/*
 * Checks, byte for byte, the escapes that the colour encoder and OutputStreams write. The fixture
 * keeps both streams in memory; its tests draw a few cells, then compare the ANSI text, often the
 * ASCII text and sometimes the colour state with exact values. Bytes and rendition build up from
 * call to call, so an expected string covers everything drawn since the last open(), which starts
 * again with empty streams in the reset rendition.
 */
#include "output/output_streams.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

// putCells may recolour the cells it is given, so the tests keep the result in a variable and can
// read the attributes back.
CellString cells(std::initializer_list<std::pair<Attribute, char>> list) {
  CellString result;
  for (auto [attribute, character] : list)
    result.push_back({attribute, static_cast<uint8_t>(character)});
  return result;
}

class Streams : public ::testing::Test {
 protected:
  void SetUp() override { open(); }
  void open() {
    out_.emplace(settings_);
    out_->openInMemory();
  }
  // The streams hold a reference to the settings, so these are declared first and outlive them.
  Settings settings_;
  std::optional<OutputStreams> out_;
};

TEST(ColourStep, MinimalEscapesInTheirOrder) {
  struct Case {
    ColourState from;
    Attribute to;
    const char* escape;
  };
  // In the second case bright must go off, so the step starts with 0. That reset also drops
  // background 4, which is written again as 44, while foreground 7 is what the reset leaves and
  // needs no part.
  const Case cases[] = {
      {{0, 0, 0, 7}, 0x4E, "\x1B[1;44;36m"},
      {{1, 0, 4, 6}, 0x47, "\x1B[0;44m"},
      {{0, 1, 1, 2}, 0x12, "\x1B[0;41;32m"},
      {{0, 0, 0, 7}, 0x07, ""},
      {{0, 0, 0, 7}, 0x8F, "\x1B[1;5m"},
      {{1, 1, 7, 7}, 0x00, "\x1B[0;30m"},  // attribute 0 is black on black
  };
  for (const Case& c : cases) {
    char ansi[kColourStepRoom];
    ColourState state = c.from;
    // The step returns the end of what it wrote, so the two pointers bound the string and no
    // terminator is needed.
    EXPECT_EQ(std::string(ansi, writeColourStep(ansi, state, c.to)), c.escape) << int{c.to};
    EXPECT_EQ(writeColourStep(ansi, state, c.to), ansi)
        << "a second step to the same colour writes nothing";
    // The remembered steps give the same bytes and the same state.
    ColourSteps steps;
    ColourState again = c.from;
    EXPECT_EQ(std::string(ansi, steps.write(ansi, again, c.to)), c.escape) << int{c.to};
    EXPECT_EQ(again, state);
  }
}

TEST_F(Streams, PutCellsUsesTheBlankRulePutCellDoesNot) {
  CellString text = cells({{0x1F, 'A'}, {0x1F, 'B'}});
  out_->putCells(text, 0x80);
  EXPECT_EQ(out_->ansiText(), "\x1B[1;41mAB");
  EXPECT_EQ(out_->asciiText(), "AB");

  open();
  // The blank's 0x0C asks for foreground 4, but in putCells only its background is written, so
  // foreground 6 stays in the state. putCell below writes 34 as well.
  CellString blank = cells({{0x4E, 'x'}, {0x0C, ' '}});
  out_->putCells(blank, 0x80);
  EXPECT_EQ(out_->ansiText(), "\x1B[1;44;36mx\x1B[40m ");
  EXPECT_EQ(out_->colour(), (ColourState{1, 0, 0, 6}));

  open();
  out_->putCell('x', 0x4E);
  out_->putCell(' ', 0x0C);
  EXPECT_EQ(out_->ansiText(), "\x1B[1;44;36mx\x1B[40;34m ");
}

TEST_F(Streams, PutCellsColoursTheLeadingContextCellsForGood) {
  CellString text = cells({{0x80, 'a'}, {0x80, 'b'}, {0x80, 'c'}, {0x0F, 'd'}, {0x80, 'e'}});
  out_->putCells(text, 0x4E);
  EXPECT_EQ(text[2].attribute, 0x4E);
  EXPECT_EQ(text[4].attribute, 0x80);  // only the run at the start
  // The 0x80 of the last cell is not drawn as a colour of its own: 'e' follows without an escape,
  // in the rendition that 'd' left.
  EXPECT_EQ(out_->ansiText(), "\x1B[1;44;36mabc\x1B[40;37mde");
  CellString plain = cells({{0x80, 'z'}});
  out_->putCells(plain, 0x80);
  EXPECT_EQ(plain[0].attribute, 0x80);
}

TEST_F(Streams, PutRepeatMovesTheCursorOverLongBlankRuns) {
  settings_.fancy = false;
  open();
  // One blank and a move of five take 5 bytes instead of 6. For five blanks the same form would
  // also take 5, so they are written out.
  out_->putRepeat(' ', 0x07, 6);
  EXPECT_EQ(out_->ansiText(), " \x1B[5C");
  EXPECT_EQ(out_->asciiText(), "      ");
  open();
  out_->putRepeat(' ', 0x07, 5);
  EXPECT_EQ(out_->ansiText(), "     ");
  open();
  // Moving the cursor paints nothing, so blanks on a coloured background have to be written.
  out_->putRepeat(' ', 0x17, 6);  // not on black
  EXPECT_EQ(out_->ansiText(), "\x1B[41m      ");
  settings_.fancy = true;
  open();
  out_->putRepeat(' ', 0x07, 6);
  EXPECT_EQ(out_->ansiText(), "      ");
  open();
  out_->putRepeat('x', 0x07, 0);
  out_->putRepeat('x', 0x07, -3);
  EXPECT_EQ(out_->ansiText(), "");
  EXPECT_EQ(out_->asciiText(), "");
}

TEST_F(Streams, EndLineResetsTheBackgroundOnlyWithLineEnds) {
  out_->putCell('x', 0x47);
  out_->endLine();
  EXPECT_EQ(out_->ansiText(), "\x1B[44mx\x1B[40m\r\n");
  EXPECT_EQ(out_->asciiText(), "x\r\n");
  settings_.ansiCr = false;
  settings_.asciiCr = false;
  open();
  out_->putCell('x', 0x47);
  out_->endLine();
  // Background 4 was never taken back to black, so 'y' needs only its foreground, 31.
  out_->putCell('y', 0x41);
  EXPECT_EQ(out_->ansiText(), "\x1B[44mx\x1B[31my");
  EXPECT_EQ(out_->asciiText(), "xy");
}

TEST_F(Streams, LinesStillOnTheScreenReachTheAsciiFileAlone) {
  out_->drawAsciiOnly([&] {
    out_->putCell('x', 0x1F);
    out_->endLine();
  });
  // The step down is written before the mute begins, so it is the one thing the ANSI file gets
  // here.
  out_->stepOverLine([&] { out_->putCell('y', 0x2F); });
  EXPECT_EQ(out_->ansiText(), "\x1B[B");
  EXPECT_EQ(out_->colour(), kResetColour);
  EXPECT_EQ(out_->asciiText(), "x\r\ny");
  out_->putCell('z', 0x1F);  // and after them the ANSI file gets everything again
  EXPECT_EQ(out_->ansiText(), "\x1B[B\x1B[1;41mz");
  settings_.ansiEnabled = false;
  open();
  out_->putCell('x', 0x1F);
  out_->endLine();
  EXPECT_EQ(out_->asciiText(), "x\r\n");
  EXPECT_EQ(out_->colour(), kResetColour);
}

TEST_F(Streams, PageStartsAndEndsKeepTheColourState) {
  out_->putCell('x', 0x4E);
  out_->repaintFromLine(6);  // the rendition stays what it was
  out_->putCell('y', 0x4E);
  out_->endPage();
  out_->clearForPage();  // the clear resets it
  out_->putCell('z', 0x07);
  // The reset is written even though the state already stands at the reset rendition.
  out_->resetRendition();
  EXPECT_EQ(out_->ansiText(), "\x1B[1;44;36mx\x1B[6;1Hy\x01\x1B[0m\x1B[2J\x1B[Hz\x1B[0m");
  EXPECT_EQ(out_->asciiText(), "x\x0Cy\x01\x0Cz");
  EXPECT_EQ(out_->colour(), kResetColour);
}

TEST_F(Streams, EraseLinesOnBlackFromTheCursorDown) {
  out_->putCell('x', 0x4E);
  // Three lines take three erases but only two steps down. Black comes first because many
  // terminals erase in the current background.
  out_->eraseLines(3);
  EXPECT_EQ(out_->ansiText(), "\x1B[1;44;36mx\x1B[40m\x1B[K\x1B[B\x1B[K\x1B[B\x1B[K");
  EXPECT_EQ(out_->colour(), (ColourState{1, 0, 0, 6}));
  EXPECT_EQ(out_->asciiText(), "x");
  // Without line ends the cursor still stands on the prompt line, a column
  // short of the table's width.
  settings_.ansiCr = false;
  open();
  out_->eraseLines(1);
  out_->eraseLines(0);
  EXPECT_EQ(out_->ansiText(), " \x1B[K");
}

}  // namespace
}  // namespace mdr
