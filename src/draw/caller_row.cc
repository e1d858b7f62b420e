/*
 * Turns one call into one table line. drawCallerRow walks the layout's columns; for each,
 * columnText picks the text by the row kind of the field letter and returns it by reference, and
 * drawColumn gets it before the next column reuses the shared buffer. Letters that show figures go
 * through tallyColumn, which prefers a custom counter's display texts and otherwise gives zero
 * counts their own colour. The clock, date and duration helpers format into short texts by value.
 */
#include "draw/caller_row.h"

#include "common/fatal.h"
#include "draw/borders.h"

namespace mdr {

namespace {

// The sign selects the form, so the cast to unsigned sees positive levels only; 0 gives dashes and
// a negative level "<New>".
ShortText levelText(int16_t level) {
  if (level > 0) return ShortText().number(static_cast<unsigned>(level));
  return ShortText().text(level == 0 ? "-----" : "<New>");
}

ShortText rateText(uint32_t baud) {
  return baud > 0 ? ShortText().number(baud) : ShortText().text("Local");
}

// A column's text in `colour`, in `buffer`.
ColumnText plainColumn(CellString& buffer, std::string_view text, Attribute colour) {
  assignCells(buffer, text, colour);
  // The result refers to `buffer` instead of owning cells, so `buffer` must outlive it.
  return {buffer, colour};
}

// The column of a letter that shows a figure of the call: a custom counter's
// display text, or the figure, a count of 0 in the zero colour.
ColumnText tallyColumn(const RowContext& context, const CallerRecord& call,
                       const FieldLetter& entry, Attribute colour) {
  // Only time online needs working out.
  uint16_t minutes = entry.tally == kTallyMinutes ? minutesOnline(call) : 0;
  uint32_t figure = callTally(call, entry.tally, minutes);
  // A display text comes straight from the store and keeps the column's colour: the zero colour is
  // not applied to it.
  if (const CustomCounter* counter = displayedCounter(context.stores, entry))
    return {figure != 0 ? *counter->shownWhenCounted : *counter->shownWhenZero, colour};
  // The entry must be marked as a count: a zero in another tally, such as 0 minutes online, keeps
  // the column's colour.
  Attribute shown =
      entry.count && figure == 0 ? zeroCountColour(colour, context.settings.zeroColour) : colour;
  return plainColumn(context.buffers.text, tallyText(entry.tally, figure).view(), shown);
}

}  // namespace

ShortText dateText(const CallerRecord& call) {
  return ShortText()
      .number(call.year, 4, '0')
      .character('-')
      .number(call.month, 2, '0')
      .character('-')
      .number(call.day, 2, '0');
}

ColumnText columnText(const RowContext& context, const CallerRecord& call, uint32_t shownCount,
                      char letter, Attribute colour) {
  const FieldLetter& entry = fieldLetter(letter);
  const Settings& settings = context.settings;
  const TextStores& stores = context.stores;
  // The views passed in often point into temporary ShortTexts, which live until the end of the
  // calling statement. The text therefore has to be in the buffer before `plain` returns.
  auto plain = [&](std::string_view text) {
    return plainColumn(context.buffers.text, text, colour);
  };
  switch (entry.row) {
    case RowText::kName:
      return plain(call.name.view());
    case RowText::kAlias:
      return plain(call.alias.view());
    case RowText::kLogon24:
      return plain(clock24(call.onHour, call.onMin).view());
    case RowText::kLogon12:
      return plain(clock12(call.onHour, call.onMin).view());
    case RowText::kLogoff24:
      return plain(call.hasLogoff() ? clock24(call.offHour, call.offMin).view() : "");
    case RowText::kLogoff12:
      return plain(call.hasLogoff() ? clock12(call.offHour, call.offMin).view() : "");
    case RowText::kDate:
      return plain(dateText(call).view());
    case RowText::kLevel:
      return plain(levelText(call.level).view());
    case RowText::kLevelText:
      // A level without a text of its own falls back to the form that kLevel shows.
      if (const CellString* text = stores.levels.find(call.level)) return {*text, colour};
      return plain(levelText(call.level).view());
    case RowText::kRate:
      return plain(rateText(call.baud).view());
    case RowText::kRateText:
      if (const CellString* text = stores.speeds.find(static_cast<int32_t>(call.baud)))
        return {*text, colour};
      return plain(rateText(call.baud).view());
    case RowText::kPaged:
      return plain(call.pageCount != 0 ? "Yes" : "No");
    case RowText::kDownloadFile:
      return plain(call.dlFile.view());
    case RowText::kUploadFile:
      return plain(call.ulFile.view());
    case RowText::kLastFile:
      // A negative lastUploadColour means no special colour, and the upload is then drawn like any
      // other last file.
      if (call.lastWasUpload && settings.lastUploadColour >= 0)
        return plainColumn(context.buffers.text, call.lastFile.view(),
                           static_cast<Attribute>(settings.lastUploadColour));
      return plain(call.lastFile.view());
    case RowText::kOutcome:
      // Outcomes are letters counted from 'A', so 'C' looks up entry 2; with no text for it the
      // column stays blank.
      if (const CellString* text = stores.events.at(static_cast<size_t>(call.outcome - 'A')))
        return {*text, colour};
      return plain("");
    case RowText::kRowNumber:
      return plain(ShortText().number(shownCount).view());
    case RowText::kNode:
      return plain(ShortText().number(call.node).view());
    case RowText::kTally:
      return tallyColumn(context, call, entry, colour);
    case RowText::kNone:
      break;
  }
  // Reached through kNone, for a letter that has no field.
  throw FatalError::invalidFieldType(letter);
}

uint16_t minutesOnline(const CallerRecord& call) {
  if (!call.hasLogoff()) return 0;
  int minutes = int{call.offHour} * 60 + int{call.offMin} - int{call.onHour} * 60 - int{call.onMin};
  // The remainder keeps the sign of the difference, so a logoff past midnight needs a day added.
  // From 23:50 to 0:10 the difference is 10 - 1430 = -1420, and adding 1440 gives 20. Equal times
  // give 0, not a whole day.
  minutes %= 1440;
  if (minutes < 0) minutes += 1440;
  return static_cast<uint16_t>(minutes);
}

ShortText clock24(unsigned hour, unsigned minute) {
  return ShortText().number(hour, 2).character(':').number(minute, 2, '0');
}

ShortText clock12(unsigned hour, unsigned minute) {
  unsigned shown = hour == 0 ? 12 : hour >= 13 ? hour - 12 : hour;
  // The suffix depends on the original hour, not on `shown`: hours 0 and 12 both show 12, but get
  // "a" and "p".
  return clock24(shown, minute).character(hour <= 11 ? 'a' : 'p');
}

ShortText duration(unsigned minutes) {
  return ShortText().number(minutes / 60).character(':').number(minutes % 60, 2, '0');
}

const CustomCounter* displayedCounter(const TextStores& stores, const FieldLetter& letter) {
  // This test must come before the lookup, because the subtraction gives a usable index only for
  // custom tallies.
  if (!isCustomTally(letter.tally)) return nullptr;
  const CustomCounter& counter = stores.custom[letter.tally - kTallyCustomA];
  return counter.hasDisplayTexts() ? &counter : nullptr;
}

Attribute zeroCountColour(Attribute column, int16_t zeroColour) {
  // A negative zeroColour leaves zero counts in the column's colour.
  if (zeroColour < 0) return column;
  Attribute zero = static_cast<Attribute>(zeroColour);
  // Here bit 7 is no blink: it takes ZEROC's foreground over the column's background.
  constexpr Attribute kForegroundOnly = 0x80;
  // For column 0x1F and zero 0x88 this is 0x10 | 0x08 = 0x18.
  if (zero & kForegroundOnly) return static_cast<Attribute>((column & 0xF0) | (zero & 0x0F));
  return zero;
}

void drawCallerRow(const RowContext& context, const CallerRecord& call, uint32_t shownCount) {
  OutputStreams& out = context.out;
  const Settings& settings = context.settings;
  putCell(out, settings.outside[kRowLeft]);
  const auto& fields = context.layout.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    if (i > 0) putCell(out, settings.inside[kRowBetween]);
    ColumnText text =
        columnText(context, call, shownCount, field.letter, context.layout.colourOf(field));
    // Takes the colour from `text`, not from the layout, because columnText may have replaced it.
    drawColumn(context, field, text.cells, field.align, text.colour);
  }
  putCell(out, settings.outside[kRowRight]);
  out.endLine();
}

}  // namespace mdr
