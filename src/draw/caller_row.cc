#include "draw/caller_row.h"

#include "common/fatal.h"
#include "draw/borders.h"

namespace mdr {

namespace {

ShortText levelText(int16_t level) {
  if (level > 0) return ShortText().number(static_cast<unsigned>(level));
  return ShortText().text(level == 0 ? "-----" : "<New>");
}

ShortText rateText(uint32_t baud) {
  return baud > 0 ? ShortText().number(baud) : ShortText().text("Local");
}

ShortText dateText(const CallerRecord& call) {
  return ShortText()
      .number(call.year, 4, '0')
      .character('-')
      .number(call.month, 2, '0')
      .character('-')
      .number(call.day, 2, '0');
}

// The text of a field letter, in `context.buffers.text` or in a text store.
// The column's colour may change with it, for the whole column.
const CellString& fieldCells(const RowContext& context, const CallerRecord& call,
                             uint32_t shownCount, char letter, Attribute& colour) {
  const Settings& settings = context.settings;
  const TextStores& stores = context.stores;
  CellString& buffer = context.buffers.text;
  auto plain = [&](std::string_view text) -> const CellString& {
    assignCells(buffer, text, colour);
    return buffer;
  };
  auto none = [&]() -> const CellString& {
    buffer.clear();
    return buffer;
  };
  // A count column, in the zero colour when it is zero.
  auto count = [&](unsigned value) -> const CellString& {
    if (value == 0) colour = zeroCountColour(colour, settings.zeroColour);
    return plain(ShortText().number(value).view());
  };
  switch (letter) {
    case 'A':
      return plain(call.name.view());
    case 'B':
      return plain(call.alias.view());
    case 'C':
      return plain(clock24(call.onHour, call.onMin).view());
    case 'D':
      return plain(clock12(call.onHour, call.onMin).view());
    case 'E':
      return call.hasLogoff() ? plain(clock24(call.offHour, call.offMin).view()) : none();
    case 'F':
      return call.hasLogoff() ? plain(clock12(call.offHour, call.offMin).view()) : none();
    case 'G':
      return plain(dateText(call).view());
    case 'H':
      return plain(duration(minutesOnline(call)).view());
    case 'I':
      return plain(levelText(call.level).view());
    case 'J':
      if (const CellString* text = stores.levels.find(call.level)) return *text;
      return plain(levelText(call.level).view());
    case 'K':
      return count(call.dlCount);
    case 'L':
      return count(call.ulCount);
    case 'M':
      return plain(rateText(call.baud).view());
    case 'N':
      if (const CellString* text = stores.speeds.find(static_cast<int32_t>(call.baud)))
        return *text;
      return plain(rateText(call.baud).view());
    case 'O':
      return count(call.pageCount);
    case 'P':
      return plain(call.pageCount != 0 ? "Yes" : "No");
    case 'Q':
      return plain(call.dlFile.view());
    case 'R':
      return plain(call.ulFile.view());
    case 'S':
      if (call.lastWasUpload && settings.lastUploadColour >= 0)
        colour = static_cast<Attribute>(settings.lastUploadColour);
      return plain(call.lastFile.view());
    case 'T':
      return count(call.enteredCount);
    case 'U':
      if (const CellString* text = stores.events.at(static_cast<size_t>(call.outcome - 'A')))
        return *text;
      return none();
    case 'V':
      return plain(ShortText().number(shownCount).view());
    case 'W':
      return plain(ShortText().number(call.node).view());
    default:
      break;
  }
  if (letter >= 'a' && letter <= 'z') {
    size_t k = static_cast<size_t>(letter - 'a');
    const CustomCounter& counter = stores.custom[k];
    uint8_t hits = call.customHits[k];
    if (counter.hasDisplayTexts())
      return hits != 0 ? *counter.shownWhenCounted : *counter.shownWhenZero;
    return count(hits);
  }
  throw FatalError::invalidFieldType(letter);
}

}  // namespace

uint16_t minutesOnline(const CallerRecord& call) {
  if (!call.hasLogoff()) return 0;
  int minutes = int{call.offHour} * 60 + int{call.offMin} - int{call.onHour} * 60 - int{call.onMin};
  minutes %= 1440;
  if (minutes < 0) minutes += 1440;
  return static_cast<uint16_t>(minutes);
}

ShortText clock24(unsigned hour, unsigned minute) {
  return ShortText().number(hour, 2).character(':').number(minute, 2, '0');
}

ShortText clock12(unsigned hour, unsigned minute) {
  unsigned shown = hour == 0 ? 12 : hour >= 13 ? hour - 12 : hour;
  return clock24(shown, minute).character(hour <= 11 ? 'a' : 'p');
}

ShortText duration(unsigned minutes) {
  return ShortText().number(minutes / 60).character(':').number(minutes % 60, 2, '0');
}

Attribute zeroCountColour(Attribute column, int16_t zeroColour) {
  if (zeroColour < 0) return column;
  Attribute zero = static_cast<Attribute>(zeroColour);
  if (zero & 0x80) return static_cast<Attribute>((column & 0xF0) | (zero & 0x0F));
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
    Attribute colour = context.layout.colourOf(field);
    const CellString& text = fieldCells(context, call, shownCount, field.letter, colour);
    drawColumn(context, field, text, field.align, colour);
  }
  putCell(out, settings.outside[kRowRight]);
  out.endLine();
}

}  // namespace mdr
