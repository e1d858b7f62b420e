#include "playback.h"

#include <climits>

#include "emulated_terminal.h"
#include "palette.h"
#include "terminal_input.h"

namespace mdrview {
namespace {

// The nearest of the sixteen PC colours, for the rare escape that asks for another.
int nearestPcColour(const emulated::Colour& colour) {
  int best = 0;
  long bestDistance = LONG_MAX;
  for (int ansi = 0; ansi < 16; ++ansi) {
    Rgb rgb = pcColour(ansi);
    long red = rgb.red - colour.red;
    long green = rgb.green - colour.green;
    long blue = rgb.blue - colour.blue;
    long distance = red * red + green * green + blue * blue;
    if (distance < bestDistance) {
      best = ansi;
      bestDistance = distance;
    }
  }
  return best;
}

// A cell colour as an ANSI number 0..15; `fallback` for the terminal's default.
int colourNumber(const emulated::Colour& colour, int fallback) {
  switch (colour.kind) {
    case emulated::Colour::Kind::kDefault:
      return fallback;
    case emulated::Colour::Kind::kAnsi:
      return colour.ansi;
    case emulated::Colour::Kind::kRgb:
      break;
  }
  return nearestPcColour(colour);
}

// The terminal's screen in the PC's colours: bold brightens the foreground,
// and reverse swaps the two while the brightness stays in front.
Screen screenOf(const emulated::Terminal& terminal, int width, int height) {
  Screen result(width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const emulated::Cell source = terminal.cell(row, column);
      Cell& cell = result.at(row, column);
      cell.character = source.character;
      int foreground = colourNumber(source.foreground, 7);
      int background = colourNumber(source.background, 0) & 7;
      if (source.bold) foreground |= 8;
      if (source.reverse) {
        int swapped = background | (foreground & 8);
        background = foreground & 7;
        foreground = swapped;
      }
      cell.foreground = static_cast<uint8_t>(foreground);
      cell.background = static_cast<uint8_t>(background);
      cell.blink = source.blink;
    }
  }
  const emulated::Terminal::Position cursor = terminal.cursor();
  result.cursorRow = cursor.row;
  result.cursorColumn = cursor.column;
  return result;
}

}  // namespace

std::vector<Screen> playBulletin(const Bulletin& bulletin, int width, int height) {
  // Bulletins of earlier versions start a page with a clear alone, which
  // homes the cursor on a PC.
  emulated::Terminal terminal(height, width, emulated::Input::kUtf8, emulated::AfterClear::kHome);
  std::vector<Screen> screens;
  screens.reserve(bulletin.pages.size());
  for (const std::string& page : bulletin.pages) {
    terminal.play(toTerminalInput(page));
    screens.push_back(screenOf(terminal, width, height));
  }
  return screens;
}

}  // namespace mdrview
