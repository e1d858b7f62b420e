// The PC's sixteen text colours. Escapes number them in ANSI order (0 black,
// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white); the PC's
// text mode numbers them in its own order (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 grey). Bright colours are 8 more in both.
#pragma once

#include <cstdint>
#include <string>

#include "screen.h"

namespace mdrview {

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// The colour the PC shows for ANSI colour number `ansi` (0..15).
Rgb pcColour(int ansi);

// `ansi` as "#RRGGBB".
std::string htmlColour(int ansi);

// ANSI colour number (0..15) to the PC's text-mode number (0..15) and back.
int ansiToPcIndex(int ansi);
int pcToAnsiIndex(int pc);

// How blink is shown: as blinking text, or, as PC text mode can be switched
// to, as a bright background that does not blink.
enum class BlinkStyle { kBlink, kBrightBackground };

// A cell's colours once the blink style is applied.
struct ShownColours {
  int foreground;  // ANSI 0..15
  int background;  // ANSI 0..15
  bool blink;

  bool operator==(const ShownColours&) const = default;
};
ShownColours shownColours(const Cell& cell, BlinkStyle style);

// Whether `cell` looks the same in `current` colours as in its own: a blank
// shows only its background.
bool looksAlike(const Cell& cell, const ShownColours& own, const ShownColours& current);

}  // namespace mdrview
