#include "common/cell.h"

namespace mdr {

CellString toCellString(std::string_view text, Attribute attribute) {
  CellString cells;
  cells.reserve(text.size());
  for (char c : text) cells.push_back({attribute, static_cast<uint8_t>(c)});
  return cells;
}

}  // namespace mdr
