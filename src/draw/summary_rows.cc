#include "draw/summary_rows.h"

#include <cstdio>
#include <string>

#include "common/field_letters.h"
#include "draw/borders.h"
#include "draw/caller_row.h"

namespace mdr {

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
  {
    // On a repainted page the rule is still on the screen: step over it.
    bool stepOver =
        out.ansiEnabled() && !out.ansiMuted() && settings.fancy && page.phase == PagePhase::kLater;
    if (stepOver) out.writeAnsi("\x1B[B");
    AnsiMute mute(out, stepOver);
    drawBorder(out, context.layout, totalsRule(settings));
  }
  putCell(out, settings.outside[kTotalsLeft]);
  const auto& fields = context.layout.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    if (i > 0) putCell(out, settings.inside[kTotalsBetween]);
    Attribute colour = settings.totalColour >= 0 ? static_cast<Attribute>(settings.totalColour)
                                                 : context.layout.colourOf(field);
    std::string text;
    bool empty = false;
    char letter = field.letter;
    switch (letter) {
      case 'H':
        text = duration(totals.minuteTotal).view();
        break;
      case 'K':
        text = std::to_string(totals.downloadTotal);
        break;
      case 'L':
        text = std::to_string(totals.uploadTotal);
        break;
      case 'O':
        text = std::to_string(totals.pageTotal);
        break;
      case 'T':
        text = std::to_string(totals.enteredTotal);
        break;
      case 'V':
        text = std::to_string(page.shownCount);
        break;
      default:
        if (letter >= 'a' && letter <= 'z' &&
            !context.stores.custom[static_cast<size_t>(letter - 'a')].hasDisplayTexts())
          text = std::to_string(totals.customTotals[static_cast<size_t>(letter - 'a')]);
        else
          empty = letter != 'A';
    }
    CellString cells;
    if (letter == 'A') {
      if (const CellString* label = context.stores.labels.at(kHeadingLabelSlot)) cells = *label;
    } else {
      // A day's totals outgrow columns sized for one call, and a total cut to
      // its column would show a wrong number.
      if (text.size() > field.width) text.assign(field.width, '*');
      cells = toCellString(text, colour);
    }
    // An empty total is blank, never a row of zeros.
    char align = field.align;
    if (empty && (align == 'Z' || align == 'z')) align = 'R';
    drawColumn(context, field, cells, align, colour);
  }
  putCell(out, settings.outside[kTotalsRight]);
  out.endLine();
}

}  // namespace mdr
