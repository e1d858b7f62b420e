/*
 * Checks ColumnLayout on literal layout strings: how they split into fields, how wide a line gets,
 * and when a bad colour surfaces.
 */
#include "layout/column_layout.h"

#include <gtest/gtest.h>

#include "common/fatal.h"

namespace mdr {
namespace {

TEST(ColumnLayout, FieldsOfTheLayoutString) {
  // The third field is "|K": no digits around the bar give zero blanks, and the string ends right
  // after the letter.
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
  // 1 for the left edge, 1+1+20 and a separator, then 3+3 and the right edge: 1+23+7 = 31.
  EXPECT_EQ(ColumnLayout("1|1A20L0F3K3R0E").totalWidth(), 31u);
  EXPECT_EQ(ColumnLayout("A4294967296L0F").totalWidth(), 4294967297u);  // held, never wrapped
  EXPECT_EQ(ColumnLayout("A0L0FB0L0F").totalWidth(), 3u);
}

TEST(ColumnLayout, BadColourIsReportedWhenFirstRead) {
  // Construction must not throw here: it leaves the second colour empty, and colourOf() reads the
  // code again and raises the error.
  ColumnLayout layout("A20L1FB5LXY");
  try {
    layout.colourOf(layout.fields()[1]);
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kBadColourCode);
    EXPECT_EQ(error.text(), "XY");
  }
}

}  // namespace
}  // namespace mdr
