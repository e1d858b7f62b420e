/*
 * Turns one call into a table row. drawCallerRow walks the layout's columns and asks fieldCells
 * for the text each letter stands for; fieldCells may also replace the column's colour, which
 * drawColumn then uses for the surrounding blanks. The helpers above it format single values,
 * while the clock, duration and zero colour functions are also open to other code.
 */
#include "layout/caller_row.h"

#include <cstdio>

#include "render/borders.h"
#include "run/fatal.h"

namespace mdr {

namespace {

std::string unsignedText(unsigned long value) {
  return std::to_string(value);
}

// Every negative level reads as new, not just -1; only 0 gives the dashes.
std::string levelText(int16_t level) {
  if (level > 0) return unsignedText(static_cast<unsigned>(level));
  return level == 0 ? "-----" : "<New>";
}

std::string rateText(uint32_t baud) {
  return baud > 0 ? unsignedText(baud) : "Local";
}

std::string dateText(const CallerRecord& call) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{call.year}, unsigned{call.month},
                unsigned{call.day});
  return text;
}

// Hours are neither padded nor wrapped: 5 gives 0:05, 599 gives 9:59 and 1800 gives 30:00.
std::string durationText(unsigned minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "%u:%02u", minutes / 60, minutes % 60);
  return text;
}

// A count column, in the zero colour when it is zero.
CellString countCells(unsigned count, Attribute& colour, const Settings& settings) {
  // The change goes through the reference, so the caller pads the column in the same colour as the
  // digit.
  if (count == 0) colour = zeroCountColour(colour, settings.zeroColour);
  return toCellString(unsignedText(count), colour);
}

// `colour` comes in as the column's colour and goes out as the one to pad with. Texts taken from
// the stores are returned as they are, without being recoloured here.
CellString fieldCells(const RowContext& context, const CallerRecord& call, uint32_t shownCount,
                      char letter, Attribute& colour) {
  const Settings& settings = context.settings;
  const TextStores& stores = context.stores;
  // Captures `colour` by reference, so it uses whatever value the colour has when called.
  auto plain = [&](const std::string& text) { return toCellString(text, colour); };
  switch (letter) {
    case 'A':
      return toCellString(call.name.view(), colour);
    case 'B':
      return toCellString(call.alias.view(), colour);
    case 'C':
      return plain(clock24(call.onHour, call.onMin));
    case 'D':
      return plain(clock12(call.onHour, call.onMin));
    case 'E':
      // Without a logoff this column is blank, while the duration column shows 0:00 for the same
      // call.
      return call.hasLogoff() ? plain(clock24(call.offHour, call.offMin)) : CellString();
    case 'F':
      return call.hasLogoff() ? plain(clock12(call.offHour, call.offMin)) : CellString();
    case 'G':
      return plain(dateText(call));
    case 'H':
      return plain(durationText(minutesOnline(call)));
    case 'I':
      return plain(levelText(call.level));
    case 'J':
      if (const CellString* text = stores.levels.find(call.level)) return *text;
      return plain(levelText(call.level));
    case 'K':
      return countCells(call.dlCount, colour, settings);
    case 'L':
      return countCells(call.ulCount, colour, settings);
    case 'M':
      return plain(rateText(call.baud));
    case 'N':
      if (const CellString* text = stores.speeds.find(static_cast<int32_t>(call.baud)))
        return *text;
      return plain(rateText(call.baud));
    case 'O':
      return countCells(call.pageCount, colour, settings);
    case 'P':
      return plain(call.pageCount != 0 ? "Yes" : "No");
    case 'Q':
      return toCellString(call.dlFile.view(), colour);
    case 'R':
      return toCellString(call.ulFile.view(), colour);
    case 'S':
      // Must come before the cells are made, or the file name would keep the old colour. A
      // negative setting leaves the column's colour alone.
      if (call.lastWasUpload && settings.lastUploadColour >= 0)
        colour = static_cast<Attribute>(settings.lastUploadColour);
      return toCellString(call.lastFile.view(), colour);
    case 'T':
      return countCells(call.enteredCount, colour, settings);
    case 'U':
      // Outcome letters count from A, so C reads slot 2; a slot without text leaves the cell
      // empty.
      if (const CellString* text = stores.events.at(static_cast<size_t>(call.outcome - 'A')))
        return *text;
      return CellString();
    case 'V':
      return plain(unsignedText(shownCount));
    case 'W':
      return plain(unsignedText(call.node));
    default:
      break;
  }
  if (letter >= 'a' && letter <= 'z') {
    // One index serves both arrays, so the counter's settings and the call's hits must keep the
    // same a to z order: c is 2 in each.
    size_t k = static_cast<size_t>(letter - 'a');
    const CustomCounter& counter = stores.custom[k];
    uint8_t count = call.customHits[k];
    // Display texts replace the number altogether, and the zero colour is then not applied.
    if (counter.hasDisplayTexts())
      return count != 0 ? *counter.shownWhenCounted : *counter.shownWhenZero;
    return countCells(count, colour, settings);
  }
  // X, Y, Z and characters outside the alphabet end here. The row's left edge and earlier columns
  // have been put by then.
  throw FatalError(kInvalidFieldType, static_cast<uint8_t>(letter));
}

}  // namespace

uint16_t minutesOnline(const CallerRecord& call) {
  if (!call.hasLogoff()) return 0;
  // Works on clock times alone, in signed arithmetic so that a call past midnight can go negative:
  // on at 23:50 and off at 0:10 gives 10 - 1430 = -1420, and adding 1440 makes 20.
  int minutes = int{call.offHour} * 60 + int{call.offMin} - int{call.onHour} * 60 - int{call.onMin};
  // The remainder keeps its sign, so one addition is enough to bring the result into 0 to 1439.
  // Equal times give 0, never a full day.
  minutes %= 1440;
  if (minutes < 0) minutes += 1440;
  return static_cast<uint16_t>(minutes);
}

std::string clock24(unsigned hour, unsigned minute) {
  char text[32];
  std::snprintf(text, sizeof text, "%2u:%02u", hour, minute);
  return text;
}

std::string clock12(unsigned hour, unsigned minute) {
  // Midnight and noon both show 12, told apart by the suffix: 0 gives 12 with a, 12 gives 12 with
  // p, and 13 gives 1 with p.
  unsigned shown = hour == 0 ? 12 : hour >= 13 ? hour - 12 : hour;
  char text[40];
  std::snprintf(text, sizeof text, "%2u:%02u%c", shown, minute, hour <= 11 ? 'a' : 'p');
  return text;
}

Attribute zeroCountColour(Attribute column, int16_t zeroColour) {
  if (zeroColour < 0) return column;
  Attribute zero = static_cast<Attribute>(zeroColour);
  // With the top bit set, only the low four bits replace the column's: column 0x1F with zero
  // colour 0x8C gives 0x1C. Without it, 0x0C replaces the whole colour.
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
    // Taken afresh for each column, so a colour changed by fieldCells does not carry over to the
    // next one.
    Attribute colour = context.layout.colourOf(field);
    CellString text = fieldCells(context, call, shownCount, field.letter, colour);
    drawColumn(out, field, text, field.align, colour);
  }
  putCell(out, settings.outside[kRowRight]);
  out.endLine();
}

}  // namespace mdr
