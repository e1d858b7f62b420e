// Horizontal border lines, drawn over the columns so that their junctions
// stand exactly above or below the separators of the rows.
#pragma once

#include "common/cell.h"
#include "common/settings.h"
#include "layout/column_layout.h"
#include "output/output_streams.h"

namespace mdr {

// The role of each cell of OUTSIDE and INSIDE.
enum OutsideCell : size_t {
  kTopLeft = 0,
  kTopFill = 1,
  kTopJunction = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomFill = 5,
  kBottomJunction = 6,
  kBottomRight = 7,
  kLabelsLeft = 8,
  kLabelRuleLeft = 9,
  kRowLeft = 10,
  kTotalsRuleLeft = 11,
  kTotalsLeft = 12,
  kLabelsRight = 13,
  kLabelRuleRight = 14,
  kRowRight = 15,
  kTotalsRuleRight = 16,
  kTotalsRight = 17,
};

enum InsideCell : size_t {
  kLabelRuleFill = 0,
  kLabelRuleJunction = 1,
  kTotalsRuleFill = 2,
  kTotalsRuleJunction = 3,
  kLabelsBetween = 4,
  kRowBetween = 5,
  kTotalsBetween = 6,
};

struct BorderCells {
  Cell left, right, fill, junction;
};

inline BorderCells topBorder(const Settings& s) {
  return {s.outside[kTopLeft], s.outside[kTopRight], s.outside[kTopFill], s.outside[kTopJunction]};
}
inline BorderCells labelRule(const Settings& s) {
  return {s.outside[kLabelRuleLeft], s.outside[kLabelRuleRight], s.inside[kLabelRuleFill],
          s.inside[kLabelRuleJunction]};
}
inline BorderCells totalsRule(const Settings& s) {
  return {s.outside[kTotalsRuleLeft], s.outside[kTotalsRuleRight], s.inside[kTotalsRuleFill],
          s.inside[kTotalsRuleJunction]};
}
inline BorderCells bottomBorder(const Settings& s) {
  return {s.outside[kBottomLeft], s.outside[kBottomRight], s.outside[kBottomFill],
          s.outside[kBottomJunction]};
}

// One full-width line with its line end: the corners and junctions each with
// their own colour, the fill as runs over each column.
void drawBorder(OutputStreams& out, const ColumnLayout& layout, const BorderCells& cells);

inline void putCell(OutputStreams& out, const Cell& cell) {
  out.putCell(cell.character, cell.attribute);
}

}  // namespace mdr
