/*
 * Drives a libvterm terminal and turns its cells into the sixteen-colour cells of Screen. play()
 * cuts the input at cursor save and restore, which it carries out itself, and sends what lies
 * between them through write(). screen() reads each cell and has colourNumber() bring its colours
 * down to ANSI numbers before bold and reverse are applied. The saved position lives in the
 * player, so a restore may come in a later play() call than its save.
 */
#include "vterm_player.h"

#include <vterm.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "palette.h"

namespace mdrview {
namespace {

// Answers to terminal queries have nowhere to go.
void discardOutput(const char*, size_t, void*) {}

// The nearest of the sixteen PC colours, for the rare escape that asks for another.
int nearestPcColour(const VTermColor& colour) {
  int best = 0;
  long bestDistance = LONG_MAX;
  for (int ansi = 0; ansi < 16; ++ansi) {
    Rgb rgb = pcColour(ansi);
    long red = rgb.red - colour.rgb.red;
    long green = rgb.green - colour.rgb.green;
    long blue = rgb.blue - colour.rgb.blue;
    long distance = red * red + green * green + blue * blue;
    // The strict comparison lets the lower number win a tie.
    if (distance < bestDistance) {
      best = ansi;
      bestDistance = distance;
    }
  }
  return best;
}

// A cell colour as an ANSI number 0..15; `fallback` for the terminal's default.
int colourNumber(const VTermScreen* screen, VTermColor colour, int fallback) {
  // This test comes first because a default colour also carries an indexed or RGB value, which
  // would otherwise be taken at its word.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) return colour.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return nearestPcColour(colour);
}

}  // namespace

void VtermPlayer::Free::operator()(VTerm* terminal) const {
  vterm_free(terminal);
}

VtermPlayer::VtermPlayer(int width, int height)
    : width_(width), height_(height), terminal_(vterm_new(height, width)) {
  if (!terminal_) throw std::runtime_error("cannot create the terminal screen");
  vterm_set_utf8(terminal_.get(), 1);
  vterm_output_set_callback(terminal_.get(), discardOutput, nullptr);
  screen_ = vterm_obtain_screen(terminal_.get());
  vterm_screen_reset(screen_, 1);
}

// libvterm reports how many bytes it took, so the rest is offered again; taking none ends the
// loop, which would otherwise never finish.
void VtermPlayer::write(std::string_view input) {
  while (!input.empty()) {
    size_t taken = vterm_input_write(terminal_.get(), input.data(), input.size());
    if (taken == 0) break;
    input.remove_prefix(taken);
  }
}

void VtermPlayer::play(std::string_view input) {
  constexpr std::string_view kSave = "\x1b[s";
  constexpr std::string_view kRestore = "\x1b[u";
  while (!input.empty()) {
    size_t save = input.find(kSave);
    size_t restore = input.find(kRestore);
    // The earlier of the two comes first. When neither is left both are npos, so the write below
    // sends all the remaining input and the loop ends.
    size_t next = std::min(save, restore);
    write(input.substr(0, next));
    if (next == std::string_view::npos) break;
    VTermState* state = vterm_obtain_state(terminal_.get());
    if (next == save) {
      VTermPos cursor;
      vterm_state_get_cursorpos(state, &cursor);
      savedRow_ = cursor.row;
      savedColumn_ = cursor.col;
    } else {
      // libvterm counts rows and columns from 0, the escape from 1: a cursor saved at row 4,
      // column 0 is restored with "5;1H".
      write("\x1b[" + std::to_string(savedRow_ + 1) + ";" + std::to_string(savedColumn_ + 1) + "H");
    }
    // Save and restore are equally long, so one size serves for both.
    input.remove_prefix(next + kSave.size());
  }
  vterm_screen_flush_damage(screen_);
}

Screen VtermPlayer::screen() const {
  Screen result(width_, height_);
  for (int row = 0; row < height_; ++row) {
    for (int column = 0; column < width_; ++column) {
      VTermScreenCell source;
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &source);
      Cell& cell = result.at(row, column);
      uint32_t character = source.chars[0];
      // Empty cells hold 0; the right half of a wide character holds all ones.
      cell.character = character == 0 || character == UINT32_MAX ? U' ' : character;
      int foreground = colourNumber(screen_, source.fg, 7);
      // A cell's background has no bright half, so 12 is cut down to 4.
      int background = colourNumber(screen_, source.bg, 0) & 7;
      // Bold has to be folded in before the swap below, which carries the bright bit along.
      if (source.attrs.bold) foreground |= 8;
      // Only the hues trade places, and brightness stays with the foreground: 15 on 4 becomes 12
      // on 7.
      if (source.attrs.reverse) {
        int swapped = background | (foreground & 8);
        background = foreground & 7;
        foreground = swapped;
      }
      cell.foreground = static_cast<uint8_t>(foreground);
      cell.background = static_cast<uint8_t>(background);
      cell.blink = source.attrs.blink;
    }
  }
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_.get()), &cursor);
  result.cursorRow = cursor.row;
  result.cursorColumn = cursor.col;
  return result;
}

}  // namespace mdrview
