// What every table row is drawn from besides the call itself.
#pragma once

#include "common/settings.h"
#include "config/text_stores.h"
#include "layout/column_layout.h"
#include "render/output_streams.h"

namespace mdr {

struct RowContext {
  const Settings& settings;
  const ColumnLayout& layout;
  const TextStores& stores;
  OutputStreams& out;
};

// Writes one column: its leading blanks, its cell and its trailing blanks, all
// in the column's colour.
inline void drawColumn(OutputStreams& out, const ColumnField& field, const CellString& text,
                       char align, Attribute colour) {
  out.putRepeat(' ', colour, static_cast<int>(field.lead));
  fitCell(out, text, field.width, align, colour);
  out.putRepeat(' ', colour, static_cast<int>(field.trail));
}

}  // namespace mdr
