// The optional rows around the caller rows: the column labels under the top
// border, and the running totals at the foot of each page.
#pragma once

#include "common/totals_table.h"
#include "draw/page_state.h"
#include "draw/row_context.h"

namespace mdr {

// One line: each column's label, left-aligned over its whole span.
void drawLabelsRow(const RowContext& context);

// One line: the totals of the calls shown so far, under the rule that the page
// writer draws above it.
void drawTotalsRow(const RowContext& context, const TotalsTable& totals, const PageState& page);

}  // namespace mdr
