/*
 * Plays input through libvterm but finds the control sequences itself first. play() joins what the
 * last call held back to the new bytes, writes plain stretches straight through and hands each
 * whole "ESC [" sequence to perform(), which handles cursor save and restore and can add a cursor
 * home after a clear. cell(), rows() and cursor() read the result back, and shownAs() tells which
 * glyphs 8-bit text would leave on the screen. Lines that scroll off are counted through a
 * callback given to libvterm.
 */
#include "emulated_terminal.h"

#include <vterm.h>

#include <array>
#include <stdexcept>

#include "control_sequence.h"

namespace emulated {
namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kCursorHome = "\x1b[H";
// Stands in the glyph table for bytes that draw nothing, such as control bytes.
constexpr char32_t kNoGlyph = U'\uFFFD';

bool isC1Control(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F;
}

// How far the control sequence "ESC [ parameters intermediates final" at the
// start of `input` (which starts with ESC) reaches.
struct Sequence {
  enum class Kind {
    kWhole,     // `length` bytes make the whole sequence
    kCutShort,  // the input ends inside it
    kNone,      // no sequence: the first `length` bytes go on as they are
  };
  Kind kind;
  size_t length;
};

// "ESC [5C" is whole with length 4, "ESC [5" is cut short with length 3, and "ESC (0" is none with
// length 1. The length is at least 1 for input that isn't empty, which keeps play() moving
// forward.
Sequence sequenceAt(std::string_view input) {
  if (input.size() < 2) return {Sequence::Kind::kCutShort, input.size()};
  if (input[1] != '[') return {Sequence::Kind::kNone, 1};
  const size_t end = finalByteAt(input);
  if (end == input.size()) return {Sequence::Kind::kCutShort, end};
  if (isFinalByte(static_cast<unsigned char>(input[end]))) return {Sequence::Kind::kWhole, end + 1};
  // The byte that broke the sequence isn't counted, so if it is an ESC it can start a sequence of
  // its own.
  return {Sequence::Kind::kNone, end};
}

// Answers to terminal queries have nowhere to go.
void discardOutput(const char*, size_t, void*) {}

// `user` is the address of scrolledOff_ that the constructor registers.
int countScrolledLine(int /*columns*/, const VTermScreenCell* /*cells*/, void* user) {
  ++*static_cast<int*>(user);
  return 1;
}

const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = nullptr,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = countScrolledLine,
    .sb_popline = nullptr,
};

VTerm* newTerminal(int rows, int columns, Input input) {
  VTerm* terminal = vterm_new(rows, columns);
  if (terminal == nullptr) throw std::runtime_error("cannot create the terminal screen");
  vterm_set_utf8(terminal, input == Input::kUtf8);
  return terminal;
}

// What libvterm draws for each byte written into an empty cell. With 8-bit
// input it draws 0xA0-0xFF through its G1 character set rather than as code
// page 437, so whoever checks a screen against bytes goes through this table.
const std::array<char32_t, 256>& glyphTable() {
  // Built once, on the first call, and shared from then on.
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> glyphs;
    glyphs.fill(kNoGlyph);
    VTerm* terminal = newTerminal(1, 2, Input::kEightBit);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      // DEL and the C1 controls keep kNoGlyph, as do the bytes below 0x20, where the loop doesn't
      // go.
      if (byte == 0x7F || isC1Control(static_cast<unsigned char>(byte))) continue;
      // Puts the cursor back at the top left, so that each byte is drawn in the one cell read
      // below.
      vterm_screen_reset(screen, 1);
      const char c = static_cast<char>(byte);
      vterm_input_write(terminal, &c, 1);
      VTermScreenCell cell;
      if (vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell) && cell.chars[0] != 0)
        glyphs[byte] = cell.chars[0];
    }
    // This terminal is a plain pointer without an owner, so it is freed by hand.
    vterm_free(terminal);
    return glyphs;
  }();
  return table;
}

Colour colourOf(const VTermScreen* screen, VTermColor colour) {
  // Has to precede the other tests, since a default colour also carries an indexed or RGB value.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return {};
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
    return {.kind = Colour::Kind::kAnsi, .ansi = colour.indexed.idx};
  // Converts the local copy, which is why `colour` is taken by value. Indexed colours from 16 up
  // end here.
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return {.kind = Colour::Kind::kRgb,
          .red = colour.rgb.red,
          .green = colour.rgb.green,
          .blue = colour.rgb.blue};
}

}  // namespace

void Terminal::Free::operator()(VTerm* terminal) const {
  vterm_free(terminal);
}

Terminal::Terminal(int rows, int columns, Input input, AfterClear afterClear)
    : rows_(rows),
      columns_(columns),
      input_(input),
      afterClear_(afterClear),
      terminal_(newTerminal(rows, columns, input)) {
  vterm_output_set_callback(terminal_.get(), discardOutput, nullptr);
  screen_ = vterm_obtain_screen(terminal_.get());
  // libvterm keeps the address of scrolledOff_, so this object must not change its place in memory
  // while the terminal lives.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, &scrolledOff_);
  vterm_screen_reset(screen_, 1);
}

void Terminal::play(std::string_view bytes) {
  // The whole input is checked before any of it is written, so a throw leaves the screen and held_
  // as they were. UTF-8 input is exempt because its continuation bytes fall in the same range.
  if (input_ == Input::kEightBit) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (isC1Control(static_cast<unsigned char>(bytes[i])))
        throw std::invalid_argument("byte " + std::to_string(static_cast<unsigned char>(bytes[i])) +
                                    " at offset " + std::to_string(i) +
                                    " would be a C1 control to libvterm");
    }
  }
  // A sequence split between calls is completed here: "ESC [3" and then "1m" are performed as "ESC
  // [31m". `rest` points into this copy, so held_ can be assigned again inside the loop.
  const std::string input = held_ + std::string(bytes);
  held_.clear();
  std::string_view rest = input;
  while (!rest.empty()) {
    const size_t escape = rest.find(kEscape);
    // Without an ESC, `escape` is npos and this writes all that is left.
    write(rest.substr(0, escape));
    if (escape == std::string_view::npos) break;
    rest.remove_prefix(escape);
    const Sequence sequence = sequenceAt(rest);
    switch (sequence.kind) {
      case Sequence::Kind::kWhole:
        perform(rest.substr(0, sequence.length));
        break;
      case Sequence::Kind::kCutShort:
        // The held part reaches to the end of the input, so removing its length below also ends
        // the loop.
        held_ = rest;
        break;
      case Sequence::Kind::kNone:
        write(rest.substr(0, sequence.length));
        break;
    }
    rest.remove_prefix(sequence.length);
  }
  vterm_screen_flush_damage(screen_);
}

// One whole control sequence, ESC and '[' included.
void Terminal::perform(std::string_view sequence) {
  // Leaves out ESC, '[' and the final byte: "ESC [2J" is 4 bytes long and gives "2".
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const char final = sequence.back();
  // Only the bare form saves the cursor; with parameters, the sequence goes to libvterm like any
  // other.
  if (parameters.empty() && final == 's') {
    saved_ = cursor();
    return;
  }
  if (parameters.empty() && final == 'u') {
    // Positions are kept from 0, while the escape counts from 1.
    write("\x1b[" + std::to_string(saved_.row + 1) + ";" + std::to_string(saved_.column + 1) + "H");
    return;
  }
  write(sequence);
  // The home follows the clear. "ESC [J" and "ESC [1J" read as 0 and 1, so they leave the cursor
  // alone.
  if (afterClear_ == AfterClear::kHome && final == 'J' && leadingNumber(parameters) == 2)
    write(kCursorHome);
}

void Terminal::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t taken = vterm_input_write(terminal_.get(), bytes.data(), bytes.size());
    // Taking nothing would repeat the same call without end.
    if (taken == 0) break;
    bytes.remove_prefix(taken);
  }
}

Cell Terminal::cell(int row, int column) const {
  VTermScreenCell source;
  // A position off the screen gives a default cell.
  if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &source)) return {};
  Cell cell;
  const uint32_t character = source.chars[0];
  // Empty cells hold 0; the right half of a wide character holds all ones.
  if (character != 0 && character != UINT32_MAX) cell.character = character;
  cell.foreground = colourOf(screen_, source.fg);
  cell.background = colourOf(screen_, source.bg);
  // Bold and reverse are reported as they are, not worked into the colours, so the caller has to
  // apply them.
  cell.bold = source.attrs.bold;
  cell.reverse = source.attrs.reverse;
  cell.blink = source.attrs.blink;
  return cell;
}

std::vector<std::u32string> Terminal::rows() const {
  std::vector<std::u32string> screen;
  for (int row = 0; row < rows_; ++row) {
    std::u32string line;
    // Each column adds one character, so blanks at the end of a row are kept.
    for (int column = 0; column < columns_; ++column) line += cell(row, column).character;
    screen.push_back(std::move(line));
  }
  return screen;
}

Terminal::Position Terminal::cursor() const {
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_.get()), &cursor);
  return {cursor.row, cursor.col};
}

std::u32string Terminal::shownAs(std::string_view text) {
  const auto& glyphs = glyphTable();
  std::u32string shown;
  // The cast keeps bytes from 0x80 up from becoming negative indexes. The result has one character
  // for each byte.
  for (char c : text) shown += glyphs[static_cast<unsigned char>(c)];
  return shown;
}

}  // namespace emulated
