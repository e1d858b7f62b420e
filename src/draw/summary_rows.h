// The optional rows around the caller rows: the column labels under the top
// border, and the running totals at the foot of each page.
#pragma once

#include "common/page_state.h"
#include "common/totals_table.h"
#include "draw/row_context.h"

namespace mdr {

// One line: each column's label, left-aligned over its whole span.
void drawLabelsRow(const RowContext& context);

// Two lines: the rule above the totals and the totals of the calls shown so far.
void drawTotalsRow(const RowContext& context, const TotalsTable& totals, const PageState& page);

}  // namespace mdr
