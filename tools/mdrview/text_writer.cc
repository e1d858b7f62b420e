#include "text_writer.h"

#include "utf8.h"

namespace mdrview {
namespace {

constexpr ShownColours kDefault = {7, 0, false};

// A blank that shows nothing a caller could see: a space on black.
bool isInvisible(const Cell& cell, const ShownColours& colours) {
  return cell.character == U' ' && colours.background == 0;
}

}  // namespace

std::string sgrFor(const ShownColours& colours) {
  std::string sgr = "\x1b[0";
  if (colours.blink) sgr += ";5";
  int background = colours.background;
  sgr +=
      background < 8 ? ";4" + std::to_string(background) : ";10" + std::to_string(background - 8);
  // Bright as the 90s rather than bold: modern terminals often draw bold as a heavier font only.
  int foreground = colours.foreground;
  sgr += foreground < 8 ? ";3" + std::to_string(foreground) : ";9" + std::to_string(foreground - 8);
  return sgr + "m";
}

std::string screenToText(const Screen& screen, const TextStyle& style) {
  std::string out;
  for (int row = 0; row < screen.height(); ++row) {
    int end = screen.width();
    while (end > 0) {
      const Cell& cell = screen.at(row, end - 1);
      if (!isInvisible(cell, shownColours(cell, style.blink))) break;
      --end;
    }
    ShownColours current = kDefault;
    for (int column = 0; column < end; ++column) {
      const Cell& cell = screen.at(row, column);
      ShownColours colours = shownColours(cell, style.blink);
      if (style.colours && !looksAlike(cell, colours, current)) {
        out += sgrFor(colours);
        current = colours;
      }
      appendUtf8(out, cell.character);
    }
    if (style.colours && current != kDefault) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

}  // namespace mdrview
