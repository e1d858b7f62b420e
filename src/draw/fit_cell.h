// A field's text fitted into its column: aligned, cut or padded to exactly
// the column's width.
#pragma once

#include <cstdint>
#include <span>

#include "common/cell.h"
#include "output/output_streams.h"

namespace mdr {

// The cells of `text` fitted into a column of exactly `width` cells, aligned,
// cut or padded; padding and context-coloured cells take `colour`. They are
// built in `fitted`, which the caller keeps from row to row.
std::span<Cell> fittedCells(const CellString& text, uint32_t width, char align, Attribute colour,
                            CellString& fitted);

// Writes the same to both outputs.
void fitCell(OutputStreams& out, const CellString& text, uint32_t width, char align,
             Attribute colour, CellString& fitted);
inline void fitCell(OutputStreams& out, const CellString& text, uint32_t width, char align,
                    Attribute colour) {
  CellString fitted;
  fitCell(out, text, width, align, colour, fitted);
}

}  // namespace mdr
