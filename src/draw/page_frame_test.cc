/*
 * Checks the colours that the PageFrame constructor gives the credit texts. Nothing is drawn, so
 * the outputs are never opened.
 */
#include "draw/page_frame.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(PageFrame, CreditsTakeTheirColoursFromTheHeadersBackground) {
  struct Case {
    Attribute header;
    Attribute text, version, author;
  };
  // Header 0x4E has background 4, whose table entry 0x0A, 0x0F, 0x0B over 0x40 gives the first
  // row.
  const Case cases[] = {
      {0x4E, 0x4A, 0x4F, 0x4B},
      {0x70, 0x78, 0x7F, 0x7B},
      {0x9C, 0x97, 0x99, 0x9F},  // blink stays, bright and foreground are the table's
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.headerColour = c.header;
    settings.layout = "A20L07";
    fillDefaults(settings);
    ColumnLayout layout(settings.layout);
    TextStores stores;
    OutputStreams out(settings);
    RowBuffers buffers;
    PageFrame frame(RowContext{settings, layout, stores, out, buffers}, 22);
    for (const CellString* credit : {&frame.longCredit(), &frame.shortCredit()}) {
      EXPECT_EQ(credit->front().attribute, c.text) << int{c.header};
      // The version is the last four characters, so the fifth from the end must still have the
      // text colour.
      EXPECT_EQ((*credit)[credit->size() - 5].attribute, c.text) << int{c.header};
      EXPECT_EQ((*credit)[credit->size() - 4].attribute, c.version) << int{c.header};
      EXPECT_EQ(credit->back().attribute, c.version) << int{c.header};
    }
    EXPECT_EQ(frame.authorCredit().front().attribute, c.author) << int{c.header};
  }
}

}  // namespace
}  // namespace mdr
