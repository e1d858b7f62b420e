// The rendition an ANSI terminal has reached, and the shortest escape sequence
// that takes it to a cell's attribute.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// The most bytes a colour step writes: "\e[0;1;5;4n;3nm". Writers leave room
// for kColourStepRoom, which ColourSteps fills whole at once.
inline constexpr size_t kLongestColourStep = 14;
inline constexpr size_t kColourStepRoom = 16;

// Writes at `out` what moves the terminal from `state` to `attribute`, and
// updates `state`: a reset only when bright or blink must go off, then only the
// parts that differ, in the order reset, bright, blink, background, foreground.
// Returns the end of what it wrote.
char* writeColourStep(char* out, ColourState& state, Attribute attribute);

// A blank inside a cell text needs only its background: the blank shows no
// foreground, so bright, blink and foreground stay as they are.
char* writeBlankColour(char* out, ColourState& state, Attribute attribute);

// The colour steps a bulletin takes, remembered: a bulletin goes from the
// same few colours to the same few others thousands of times, and copying a
// step it took before is quicker than working it out again.
class ColourSteps {
 public:
  ColourSteps();
  char* write(char* out, ColourState& state, Attribute attribute) {
    uint32_t key = uint32_t{attributeOf(state)} << 8 | attribute;
    Entry& entry = entries_[(key * 0x9E3779B1u) >> (32 - kBits)];
    if (entry.key != key) {
      ColourState from = state;
      entry.length =
          static_cast<uint8_t>(writeColourStep(entry.bytes, from, attribute) - entry.bytes);
      entry.key = key;
    }
    std::memcpy(out, entry.bytes, kColourStepRoom);
    // After a step the terminal is in the attribute's rendition, whatever it was in before.
    state = {static_cast<uint8_t>(attribute >> 3 & 1), static_cast<uint8_t>(attribute >> 7),
             static_cast<uint8_t>(attribute >> 4 & 7), static_cast<uint8_t>(attribute & 7)};
    return out + entry.length;
  }

 private:
  static constexpr unsigned kBits = 10;
  struct Entry {
    uint32_t key = ~uint32_t{0};  // no step has this key
    uint8_t length = 0;
    char bytes[kColourStepRoom] = {};
  };
  std::vector<Entry> entries_;
};

}  // namespace mdr
