/*
 * Both summary rows are built alike: a left edge cell, the layout's columns with separators
 * between them, a right edge and a line end. A label is cut and padded here to its column's span.
 * A total passes through totalFigure, which picks the number or none, then totalCell, which
 * settles its cells and alignment, and then drawColumn, which fits it. Totals share one text
 * buffer in the context, so a cell must be drawn before the next is made.
 */
#include "draw/summary_rows.h"

#include <algorithm>
#include <optional>

#include "common/field_letters.h"
#include "draw/borders.h"
#include "draw/caller_row.h"

namespace mdr {

std::optional<ShortText> totalFigure(const TextStores& stores, const TotalsTable& totals,
                                     const PageState& page, const FieldLetter& letter) {
  switch (letter.total) {
    case TotalText::kTally:
      // A letter whose counter is found here gets no figure, so its cell stays blank instead of
      // showing a sum.
      if (displayedCounter(stores, letter) != nullptr) break;
      return tallyText(letter.tally, totals.sums[letter.tally]);
    case TotalText::kCallsShown:
      return ShortText().number(page.shownCount);
    case TotalText::kHeading:
    case TotalText::kBlank:
      break;
  }
  return std::nullopt;
}

namespace {

// A column of the totals row: its text and the alignment it is fitted with.
struct TotalCell {
  // Refers to a stored label or to the shared buffer; in the second case the next totalCell call
  // overwrites it.
  const CellString& cells;
  char align;
};

TotalCell totalCell(const RowContext& context, const TotalsTable& totals, const PageState& page,
                    const ColumnField& field, Attribute colour) {
  const FieldLetter& letter = fieldLetter(field.letter);
  CellString& buffer = context.buffers.text;
  // Cleared before any return, because a missing label and a blank total both hand this buffer
  // back as their empty text.
  buffer.clear();
  if (letter.total == TotalText::kHeading) {
    const CellString* label = context.stores.labels.at(kHeadingLabelSlot);
    return {label != nullptr ? *label : buffer, field.align};
  }
  std::optional<ShortText> figure = totalFigure(context.stores, totals, page, letter);
  if (!figure) {
    // An empty total is blank, never a row of zeros.
    bool zeros = field.align == 'Z' || field.align == 'z';
    return {buffer, zeros ? 'R' : field.align};
  }
  // The stars fill the width exactly, leaving the alignment nothing to pad: 108 in a column of
  // width 2 becomes two stars, even with zero-filling alignment.
  if (totalTooWide(figure->view(), field.width))
    buffer.assign(field.width, Cell{colour, '*'});
  else
    assignCells(buffer, figure->view(), colour);
  return {buffer, field.align};
}

}  // namespace

void drawLabelsRow(const RowContext& context) {
  OutputStreams& out = context.out;
  const Settings& settings = context.settings;
  const Attribute colour = settings.labelColour;
  putCell(out, settings.outside[kLabelsLeft]);
  const auto& fields = context.layout.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    int slot = labelSlot(field.letter);
    const CellString* label =
        slot >= 0 ? context.stores.labels.at(static_cast<size_t>(slot)) : nullptr;
    uint64_t span = field.span();
    size_t shown = 0;
    if (label != nullptr) {
      // The smaller of the two lengths keeps the subtraction below from wrapping: a label of 6
      // cells over a span of 3 shows 3 and adds no blanks.
      shown = static_cast<size_t>(std::min<uint64_t>(label->size(), span));
      CellString cut(label->begin(), label->begin() + static_cast<ptrdiff_t>(shown));
      out.putCells(cut, colour);
    }
    out.putRepeat(' ', colour, static_cast<int>(span - shown));
    if (i + 1 < fields.size()) putCell(out, settings.inside[kLabelsBetween]);
  }
  putCell(out, settings.outside[kLabelsRight]);
  out.endLine();
}

void drawTotalsRow(const RowContext& context, const TotalsTable& totals, const PageState& page) {
  OutputStreams& out = context.out;
  const Settings& settings = context.settings;
  putCell(out, settings.outside[kTotalsLeft]);
  const auto& fields = context.layout.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    if (i > 0) putCell(out, settings.inside[kTotalsBetween]);
    // A negative setting means the column's own colour; 0 is a real colour and overrides it.
    Attribute colour = settings.totalColour >= 0 ? static_cast<Attribute>(settings.totalColour)
                                                 : context.layout.colourOf(field);
    TotalCell cell = totalCell(context, totals, page, field, colour);
    drawColumn(context, field, cell.cells, cell.align, colour);
  }
  putCell(out, settings.outside[kTotalsRight]);
  out.endLine();
}

}  // namespace mdr
