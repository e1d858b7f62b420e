// A bulletin cell: one code page 437 character and the attribute it is drawn in.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mdr {

// Bits 0-2 foreground, bit 3 bright, bits 4-6 background, bit 7 blink, with
// ANSI colour numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white).
using Attribute = uint8_t;

// Bit 7 means one of three things, by where the attribute stands: in a drawn
// cell it is blink; the attribute 0x80 on its own, the configuration's "00",
// is a cell without a colour of its own; in ZEROC it says that only the
// foreground is taken (zeroCountColour).
inline constexpr Attribute kBlink = 0x80;

// A cell without a colour of its own: drawn in the rendition of its context.
// Kept for compatibility: a blinking black on black, "80", is the same value,
// so it too takes its context's colour.
inline constexpr Attribute kContextColour = 0x80;

struct Cell {
  Attribute attribute;
  uint8_t character;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Cell texts carry their length, so that any attribute, 0 included, is a colour.
using CellString = std::vector<Cell>;

// A plain text as cells of one attribute.
CellString toCellString(std::string_view text, Attribute attribute);

// The same, into `cells`, reusing its room.
void assignCells(CellString& cells, std::string_view text, Attribute attribute);

}  // namespace mdr
