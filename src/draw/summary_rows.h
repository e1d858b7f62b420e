// The optional rows around the caller rows: the column labels under the top
// border, and the running totals at the foot of each page.
#pragma once

#include <optional>
#include <string_view>

#include "common/field_letters.h"
#include "common/totals_table.h"
#include "draw/page_state.h"
#include "draw/row_context.h"
#include "draw/short_text.h"

namespace mdr {

// One line: each column's label, left-aligned over its whole span.
void drawLabelsRow(const RowContext& context);

// The figure the totals row shows under `letter`, or none for a blank cell.
std::optional<ShortText> totalFigure(const TextStores& stores, const TotalsTable& totals,
                                     const PageState& page, const FieldLetter& letter);

// A day's totals outgrow columns sized for one call, and a total cut to its
// column would show a wrong number: one wider than its column is drawn as
// stars instead.
inline bool totalTooWide(std::string_view figure, uint32_t width) {
  return figure.size() > width;
}

// One line: the totals of the calls shown so far, under the rule that the page
// writer draws above it.
void drawTotalsRow(const RowContext& context, const TotalsTable& totals, const PageState& page);

}  // namespace mdr
