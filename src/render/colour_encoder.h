// The rendition an ANSI terminal has reached, and the shortest escape sequence
// that takes it to a cell's attribute.
#pragma once

#include <cstdint>
#include <string>

#include "common/cell.h"

namespace mdr {

struct ColourState {
  uint8_t bright = 0;
  uint8_t blink = 0;
  uint8_t background = 0;
  uint8_t foreground = 7;
  friend bool operator==(const ColourState&, const ColourState&) = default;
};

// The state after a reset, and after the screen is cleared.
inline constexpr ColourState kResetColour{};

// The attribute that draws in `state`: a cell of this attribute needs no escape.
inline Attribute attributeOf(const ColourState& state) {
  return static_cast<Attribute>(state.blink << 7 | state.background << 4 | state.bright << 3 |
                                state.foreground);
}

// The most bytes a colour step writes: "\e[0;1;5;4n;3nm".
inline constexpr size_t kLongestColourStep = 14;

// Writes at `out` what moves the terminal from `state` to `attribute`, and
// updates `state`: a reset only when bright or blink must go off, then only the
// parts that differ, in the order reset, bright, blink, background, foreground.
// Returns the end of what it wrote.
char* writeColourStep(char* out, ColourState& state, Attribute attribute);

// A blank inside a cell text needs only its background: the blank shows no
// foreground, so bright, blink and foreground stay as they are.
char* writeBlankColour(char* out, ColourState& state, Attribute attribute);

// The same steps, appended to a string.
void appendColourStep(std::string& ansi, ColourState& state, Attribute attribute);

}  // namespace mdr
