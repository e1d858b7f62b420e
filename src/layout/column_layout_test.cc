#include "layout/column_layout.h"

#include <gtest/gtest.h>

#include "render/borders.h"
#include "run/fatal.h"

namespace mdr {
namespace {

TEST(ColumnLayout, FieldsOfTheLayoutString) {
  ColumnLayout layout("1|2K3R0EA20L1F|K");
  ASSERT_EQ(layout.fields().size(), 3u);
  const ColumnField& first = layout.fields()[0];
  EXPECT_EQ(first.lead, 1u);
  EXPECT_EQ(first.trail, 2u);
  EXPECT_EQ(first.letter, 'K');
  EXPECT_EQ(first.width, 3u);
  EXPECT_EQ(first.align, 'R');
  EXPECT_EQ(layout.colourOf(first), 0x0E);
  EXPECT_EQ(layout.fields()[1].width, 20u);
  EXPECT_EQ(layout.colourOf(layout.fields()[1]), 0x1F);
  // A layout that ends inside a field reads NUL from there on.
  const ColumnField& last = layout.fields()[2];
  EXPECT_EQ(last.letter, 'K');
  EXPECT_EQ(last.align, '\0');
  EXPECT_EQ(layout.colourOf(last), kContextColour);
}

TEST(ColumnLayout, TotalWidthIsExact) {
  EXPECT_EQ(ColumnLayout("A15L0F").totalWidth(), 17u);
  EXPECT_EQ(ColumnLayout("A14L0F").totalWidth(), 16u);
  EXPECT_EQ(ColumnLayout("1|1A20L0F3K3R0E").totalWidth(), 31u);
  EXPECT_EQ(ColumnLayout("A4294967296L0F").totalWidth(), 4294967297u);  // held, never wrapped
  EXPECT_EQ(ColumnLayout("A0L0FB0L0F").totalWidth(), 3u);
}

TEST(ColumnLayout, BadColourIsReportedWhenFirstRead) {
  ColumnLayout layout("A20L1FB5LXY");
  try {
    layout.colourOf(layout.fields()[1]);
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kBadColourCode);
    EXPECT_EQ(error.text(), "XY");
  }
}

std::string fitted(const std::string& text, uint32_t width, char align) {
  Settings settings;
  OutputStreams out(settings);
  out.openInMemory();
  CellString cells = toCellString(text, 0x80);
  fitCell(out, cells, width, align, 0x07);
  return out.asciiText();
}

TEST(FitCell, AlignmentTable) {
  struct Case {
    const char* text;
    uint32_t width;
    char align;
    const char* cell;
  };
  const Case cases[] = {
      {"7", 3, 'L', "7  "},    {"7", 3, 'R', "  7"},    {"7", 3, 'Z', "007"},
      {"7", 3, 'C', " 7 "},    {"ABCDE", 2, 'L', "AB"}, {"ABCDE", 2, 'C', "AB"},
      {"ABCDE", 2, 'R', "DE"}, {"ABCDE", 2, 'Z', "DE"}, {"7", 4, 'C', " 7  "},
      {"7", 3, 'z', "007"},    {"7", 3, 'r', "  7"},    {"7", 3, 'c', " 7 "},
      {"7", 3, 'x', "7  "},    {"", 3, 'Z', "000"},     {"", 3, 'L', "   "},
      {"AB", 2, 'R', "AB"},    {"", 0, 'L', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitted(c.text, c.width, c.align), c.cell) << c.text << " " << c.width << c.align;
  EXPECT_EQ(fitted(std::string(300, 'w'), 253, 'L'), std::string(253, 'w'));
}

TEST(FitCell, PaddingTakesTheColumnColourCellsKeepTheirOwn) {
  Settings settings;
  OutputStreams out(settings);
  out.openInMemory();
  CellString text = {{0x80, 'a'}, {0x0C, 'b'}};
  fitCell(out, text, 4, 'R', 0x1F);
  // The blanks need only their background; "b" is bright blue on black.
  EXPECT_EQ(out.ansiText(), "\x1B[41m  \x1B[1ma\x1B[40;34mb");
}

TEST(DrawBorder, FillRunsCoverEachColumnAndZeroWidthColumnsStillGetJunctions) {
  Settings settings;
  fillDefaults(settings);
  OutputStreams out(settings);
  out.openInMemory();
  drawBorder(out, ColumnLayout("1|1A20L0F3K3R0EB0L0F"), topBorder(settings));
  EXPECT_EQ(out.asciiText(),
            "\xC9" + std::string(22, '\xCD') + "\xD1" + std::string(6, '\xCD') + "\xD1\xBB\r\n");
}

}  // namespace
}  // namespace mdr
