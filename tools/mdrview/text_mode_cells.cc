/*
 * Packs a screen into pairs of character and attribute bytes, translating ANSI colour numbers to
 * the PC's on the way.
 */
#include "text_mode_cells.h"

#include "cp437.h"
#include "palette.h"

namespace mdrview {

uint8_t textModeAttribute(const Cell& cell) {
  // The mask keeps the background to three bits, clear of the blink bit. Bright yellow on blue, 11
  // on 4, gives 0x1E.
  int attribute = (cell.blink ? 0x80 : 0) | (ansiToPcIndex(cell.background & 7) << 4) |
                  ansiToPcIndex(cell.foreground);
  return static_cast<uint8_t>(attribute);
}

std::vector<uint8_t> toTextModeCells(const Screen& screen) {
  std::vector<uint8_t> memory;
  memory.reserve(static_cast<size_t>(screen.width() * screen.height() * 2));
  for (int row = 0; row < screen.height(); ++row) {
    for (int column = 0; column < screen.width(); ++column) {
      const Cell& cell = screen.at(row, column);
      memory.push_back(unicodeToCp437(cell.character).value_or('?'));
      memory.push_back(textModeAttribute(cell));
    }
  }
  return memory;
}

}  // namespace mdrview
