#include "draw/fit_cell.h"

namespace mdr {

std::span<Cell> fittedCells(const CellString& text, uint32_t width, char align, Attribute colour,
                            CellString& cells) {
  uint8_t fill = ' ';
  if (align == 'Z' || align == 'z') {
    align = 'R';
    fill = '0';
  }
  const size_t length = text.size();
  size_t first = 0;    // cells cut off on the left
  size_t padding = 0;  // fill cells before the text
  size_t room = width;
  if (align == 'R' || align == 'r') {
    if (room > length) {
      padding = room - length;
      room = length;
    } else {
      first = length - room;
    }
  } else if ((align == 'C' || align == 'c') && room > length) {
    padding = (room - length) / 2;
    room -= padding;
  }
  // The buffer only grows: filling it anew for each column would cost more than the cells.
  if (cells.size() < width) cells.resize(width);
  Cell* at = cells.data();
  for (size_t i = 0; i < padding; ++i) *at++ = {colour, fill};
  size_t copied = room < length - first ? room : length - first;
  for (size_t i = 0; i < copied; ++i) {
    const Cell& cell = text[first + i];
    *at++ = {cell.attribute == kContextColour ? colour : cell.attribute, cell.character};
  }
  for (size_t i = copied; i < room; ++i) *at++ = {colour, ' '};
  return std::span<Cell>(cells.data(), width);
}

void fitCell(OutputStreams& out, const CellString& text, uint32_t width, char align,
             Attribute colour, CellString& cells) {
  out.putCells(fittedCells(text, width, align, colour, cells), colour);
}

}  // namespace mdr
