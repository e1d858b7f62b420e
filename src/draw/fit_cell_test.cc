/*
 * Checks how text is aligned, cut and padded, through the plain output, and which colours the
 * cells end up with, through the ANSI output.
 */
#include "draw/fit_cell.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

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
  // An odd blank goes after centred text: "7" in 4 has (4 - 1) / 2 = 1 before it and 2 after. An
  // unknown letter such as 'x' aligns left.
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
  // `a` carries the context colour and so takes the column's 0x1F, while `b` keeps its own 0x0C.
  CellString text = {{0x80, 'a'}, {0x0C, 'b'}};
  fitCell(out, text, 4, 'R', 0x1F);
  // The blanks need only their background; "b" is bright blue on black.
  EXPECT_EQ(out.ansiText(), "\x1B[41m  \x1B[1ma\x1B[40;34mb");
}

}  // namespace
}  // namespace mdr
