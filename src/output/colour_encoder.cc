/*
 * Works out the escape bytes between two renditions by comparing the attribute's parts with the
 * state the terminal is in. The state is updated along with the bytes, so each call can start from
 * where the last one ended.
 */
#include "output/colour_encoder.h"

namespace mdr {

char* writeColourStep(char* out, ColourState& state, Attribute attribute) {
  const uint8_t blink = (attribute & kBlink) != 0;
  const uint8_t bright = (attribute >> 3) & 1;
  const uint8_t background = (attribute >> 4) & 7;
  const uint8_t foreground = attribute & 7;
  if (blink == state.blink && bright == state.bright && background == state.background &&
      foreground == state.foreground)
    return out;  // the common case: the cell is in the rendition already
  char* const start = out;
  auto separator = [&] {
    if (out == start) {
      *out++ = '\x1B';
      *out++ = '[';
    } else {
      *out++ = ';';
    }
  };
  // Code 0 resets the colours as well, so the state goes back to the reset colours and the
  // comparisons below write again what is still wanted. From 0x49 to 0x41 only bright goes off,
  // yet the step is 0;44;31.
  if ((!bright && state.bright) || (!blink && state.blink)) {
    separator();
    *out++ = '0';
    state = kResetColour;
  }
  if (bright && !state.bright) {
    separator();
    *out++ = '1';
    state.bright = 1;
  }
  if (blink && !state.blink) {
    separator();
    *out++ = '5';
    state.blink = 1;
  }
  if (background != state.background) {
    separator();
    *out++ = '4';
    *out++ = static_cast<char>('0' + background);
    state.background = background;
  }
  if (foreground != state.foreground) {
    separator();
    *out++ = '3';
    *out++ = static_cast<char>('0' + foreground);
    state.foreground = foreground;
  }
  if (out != start) *out++ = 'm';
  return out;
}

// From 0x07, a blank of 0x1C writes code 41 and leaves the state at 0x17, not 0x1C.
char* writeBlankColour(char* out, ColourState& state, Attribute attribute) {
  const uint8_t background = (attribute >> 4) & 7;
  if (background == state.background) return out;
  *out++ = '\x1B';
  *out++ = '[';
  *out++ = '4';
  *out++ = static_cast<char>('0' + background);
  *out++ = 'm';
  state.background = background;
  return out;
}

// With kBits at 10 there are 1024 entries; steps that fall on the same one replace each other.
ColourSteps::ColourSteps() : entries_(size_t{1} << kBits) {}

}  // namespace mdr
