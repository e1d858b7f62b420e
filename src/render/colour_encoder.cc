/*
 * Appends to a string the escape that takes a terminal from a known rendition to an attribute, and
 * moves the state along with it, so that the next call writes only what differs again.
 */
#include "render/colour_encoder.h"

namespace mdr {

void appendColourStep(std::string& ansi, ColourState& state, Attribute attribute) {
  const uint8_t blink = (attribute >> 7) & 1;
  const uint8_t bright = (attribute >> 3) & 1;
  const uint8_t background = (attribute >> 4) & 7;
  const uint8_t foreground = attribute & 7;
  bool started = false;
  auto part = [&](char first, char second) {
    ansi += started ? ";" : "\x1B[";
    started = true;
    ansi += first;
    if (second != '\0') ansi += second;
  };
  // A reset clears all four parts, so it goes first and the state follows it; the comparisons
  // below then write again what it dropped.
  if ((!bright && state.bright) || (!blink && state.blink)) {
    part('0', '\0');
    state = kResetColour;
  }
  if (bright && !state.bright) {
    part('1', '\0');
    state.bright = 1;
  }
  if (blink && !state.blink) {
    part('5', '\0');
    state.blink = 1;
  }
  if (background != state.background) {
    part('4', static_cast<char>('0' + background));
    state.background = background;
  }
  if (foreground != state.foreground) {
    part('3', static_cast<char>('0' + foreground));
    state.foreground = foreground;
  }
  // When nothing differed no escape was opened, so none is closed.
  if (started) ansi += 'm';
}

void appendBlankColour(std::string& ansi, ColourState& state, Attribute attribute) {
  const uint8_t background = (attribute >> 4) & 7;
  if (background == state.background) return;
  ansi += "\x1B[4";
  ansi += static_cast<char>('0' + background);
  ansi += 'm';
  state.background = background;
}

}  // namespace mdr
