// What every table row is drawn from besides the call itself.
#pragma once

#include "common/settings.h"
#include "config/text_stores.h"
#include "draw/fit_cell.h"
#include "layout/column_layout.h"
#include "output/output_streams.h"

namespace mdr {

// Cell texts that every row reuses, so that drawing a row takes no memory.
struct RowBuffers {
  CellString text;    // a field's text
  CellString fitted;  // the same fitted into its column
};

struct RowContext {
  const Settings& settings;
  const ColumnLayout& layout;
  const TextStores& stores;
  OutputStreams& out;
  RowBuffers& buffers;
};

// Writes one column: its leading blanks, its cell and its trailing blanks, all
// in the column's colour.
inline void drawColumn(const RowContext& context, const ColumnField& field, const CellString& text,
                       char align, Attribute colour) {
  OutputStreams& out = context.out;
  out.putRepeat(' ', colour, static_cast<int>(field.lead));
  fitCell(out, text, field.width, align, colour, context.buffers.fitted);
  out.putRepeat(' ', colour, static_cast<int>(field.trail));
}

}  // namespace mdr
