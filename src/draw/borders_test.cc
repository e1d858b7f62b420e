/*
 * Checks a border's plain text for a layout that ends in a zero-width column.
 */
#include "draw/borders.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(DrawBorder, FillRunsCoverEachColumnAndZeroWidthColumnsStillGetJunctions) {
  Settings settings;
  fillDefaults(settings);
  OutputStreams out(settings);
  out.openInMemory();
  // B0 spans nothing, so its junction touches the right corner.
  drawBorder(out, ColumnLayout("1|1A20L0F3K3R0EB0L0F"), topBorder(settings));
  EXPECT_EQ(out.asciiText(),
            "\xC9" + std::string(22, '\xCD') + "\xD1" + std::string(6, '\xCD') + "\xD1\xBB\r\n");
}

}  // namespace
}  // namespace mdr
