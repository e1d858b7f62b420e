/*
 * Makes cells from plain text, one for each byte, all in one attribute; toCellString() fills a new
 * string through assignCells().
 */
#include "common/cell.h"

namespace mdr {

CellString toCellString(std::string_view text, Attribute attribute) {
  CellString cells;
  assignCells(cells, text, attribute);
  return cells;
}

void assignCells(CellString& cells, std::string_view text, Attribute attribute) {
  cells.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) cells[i] = {attribute, static_cast<uint8_t>(text[i])};
}

}  // namespace mdr
