// A screen as the PC's text-mode video memory holds it: for each cell a code
// page 437 byte, then an attribute byte (bit 7 blink, bits 6..4 background,
// bits 3..0 foreground, in the PC's own colour numbers).
#pragma once

#include <cstdint>
#include <vector>

#include "screen.h"

namespace mdrview {

// Row after row, two bytes a cell; characters code page 437 lacks become '?'.
std::vector<uint8_t> toTextModeCells(const Screen& screen);

// The attribute byte for one cell.
uint8_t textModeAttribute(const Cell& cell);

}  // namespace mdrview
