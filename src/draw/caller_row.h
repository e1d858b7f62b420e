// One table line per call shown: for each column of the layout, the text of
// its field letter, in its colour, fitted into its width.
#pragma once

#include <cstdint>
#include <string>

#include "common/caller_record.h"
#include "common/field_letters.h"
#include "draw/row_context.h"
#include "draw/short_text.h"

namespace mdr {

// Minutes from logon to logoff, across midnight, from 0 to 1439; 0 when no
// logoff time was read.
uint16_t minutesOnline(const CallerRecord& call);

// "%2u:%02u", and the 12-hour form with "a" or "p" after it.
ShortText clock24(unsigned hour, unsigned minute);
ShortText clock12(unsigned hour, unsigned minute);
// "%u:%02u": hours and minutes of a number of minutes.
ShortText duration(unsigned minutes);

// A tally's figure as the caller row and the totals row show it: minutes as
// hours and minutes, every other tally as a number.
inline ShortText tallyText(size_t tally, uint32_t figure) {
  if (tally == kTallyMinutes) return duration(figure);
  ShortText text;
  text.number(figure);
  return text;
}

// The custom counter whose display texts a letter's columns show in place of
// its figure, or null when the letter shows its figure.
const CustomCounter* displayedCounter(const TextStores& stores, const FieldLetter& letter);

// The colour a zero count is drawn in: ZEROC as a whole, or with bit 7 set
// only its foreground over the column's background and blink.
Attribute zeroCountColour(Attribute column, int16_t zeroColour);

// A column's text, before it is fitted into the column, and the colour of the
// whole column, which a few letters change from the layout's.
struct ColumnText {
  const CellString& cells;
  Attribute colour;
};

// The text of `letter`'s column for `call`, the `shownCount`th call shown, in
// a column of `colour`: in `context.buffers.text` or in a text store, valid
// until the next column is made. A letter outside A..W and a..z is error -9.
ColumnText columnText(const RowContext& context, const CallerRecord& call, uint32_t shownCount,
                      char letter, Attribute colour);

// "%04u-%02u-%02u": the date of a call, year first.
ShortText dateText(const CallerRecord& call);

// Draws the row for `call`, the `shownCount`th call shown, with its line end.
// A field letter outside A..W and a..z is error -9.
void drawCallerRow(const RowContext& context, const CallerRecord& call, uint32_t shownCount);

}  // namespace mdr
