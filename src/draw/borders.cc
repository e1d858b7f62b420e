/*
 * Draws a table's horizontal lines, one fill run per column.
 */
#include "draw/borders.h"

namespace mdr {

void drawBorder(OutputStreams& out, const ColumnLayout& layout, const BorderCells& cells) {
  putCell(out, cells.left);
  const auto& fields = layout.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    out.putRepeat(cells.fill.character, cells.fill.attribute, static_cast<int>(fields[i].span()));
    // The last column gets no junction, since the right cell closes the line.
    if (i + 1 < fields.size()) putCell(out, cells.junction);
  }
  putCell(out, cells.right);
  out.endLine();
}

}  // namespace mdr
