/*
 * Plays terminal output into libvterm and reads the cells back as Unicode text. Each play checks
 * its bytes, then hands them to the emulator, adding a cursor-home after every clear if the
 * terminal is set to home. The text to expect comes from a table probed out of a separate small
 * emulator in the same 8-bit mode, so both sides of a comparison share one character mapping. A
 * callback counts scrolled lines directly in the terminal object.
 */
#include "ansi_terminal.h"

#include <vterm.h>

#include <array>
#include <stdexcept>

namespace mdr::terminal {
namespace {

constexpr std::string_view kClearScreen = "\x1B[2J";
constexpr std::string_view kCursorHome = "\x1B[H";
constexpr char32_t kNoGlyph = U'\uFFFD';

bool isC1Control(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F;
}

// `user` is the address of the terminal's `scrolledOff_`, registered in its constructor; each line
// pushed off the top adds one.
int countScrolledLine(int /*cols*/, const VTermScreenCell* /*cells*/, void* user) {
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

VTerm* newEightBitTerminal(int rows, int columns) {
  VTerm* vt = vterm_new(rows, columns);
  if (vt == nullptr) throw std::runtime_error("vterm_new failed");
  // With UTF-8 off each byte is a character of its own; otherwise 0xE9 would be taken for the
  // start of a longer sequence.
  vterm_set_utf8(vt, 0);
  return vt;
}

// What libvterm draws for each byte written into an empty cell. In 8-bit mode
// it draws 0xA0-0xFF through its G1 character set rather than as code page
// 437, so the expected screen goes through the very same table.
const std::array<char32_t, 256>& glyphTable() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> glyphs;
    glyphs.fill(kNoGlyph);
    VTerm* vt = newEightBitTerminal(1, 2);
    VTermScreen* screen = vterm_obtain_screen(vt);
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      if (byte == 0x7F || isC1Control(static_cast<unsigned char>(byte))) continue;
      // The reset empties the cell and puts the cursor back in the corner, so what is read at 0,0
      // belongs to this byte alone.
      vterm_screen_reset(screen, 1);
      const char c = static_cast<char>(byte);
      vterm_input_write(vt, &c, 1);
      VTermScreenCell cell;
      if (vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell) && cell.chars[0] != 0)
        glyphs[byte] = cell.chars[0];
    }
    vterm_free(vt);
    return glyphs;
  }();
  return table;
}

}  // namespace

AnsiTerminal::AnsiTerminal(int rows, int columns, AfterClear afterClear)
    : rows_(rows),
      columns_(columns),
      afterClear_(afterClear),
      vt_(newEightBitTerminal(rows, columns)) {
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to `scrolledOff_`, so the object must stay at its address; the
  // deleted copy operations see to that.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, &scrolledOff_);
  vterm_screen_reset(screen_, 1);
}

AnsiTerminal::~AnsiTerminal() {
  vterm_free(vt_);
}

void AnsiTerminal::play(std::string_view bytes) {
  // Every byte is checked before any is fed, so a throw leaves the screen and `held_` as they
  // were.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (isC1Control(static_cast<unsigned char>(bytes[i])))
      throw std::invalid_argument("byte " + std::to_string(static_cast<unsigned char>(bytes[i])) +
                                  " at offset " + std::to_string(i) +
                                  " would be a C1 control to libvterm");
  }
  if (afterClear_ == AfterClear::kStay) {
    feed(bytes);
    return;
  }
  const std::string data = held_ + std::string(bytes);
  held_.clear();
  std::string_view rest = data;
  // libvterm leaves the cursor where it was on "\e[2J": home it right after
  // each clear.
  for (size_t at = rest.find(kClearScreen); at != std::string_view::npos;
       at = rest.find(kClearScreen)) {
    feed(rest.substr(0, at + kClearScreen.size()));
    feed(kCursorHome);
    rest.remove_prefix(at + kClearScreen.size());
  }
  // A clear may be cut between two plays; keep its start until the rest comes.
  for (size_t length = kClearScreen.size() - 1; length > 0; --length) {
    // The longest tail is tried first. Of "AB\e[2", "AB" is fed and three bytes are held; a
    // following "J" completes the clear, which is then homed, while "1m" goes through as "\e[21m".
    if (rest.size() >= length &&
        rest.substr(rest.size() - length) == kClearScreen.substr(0, length)) {
      held_ = rest.substr(rest.size() - length);
      rest.remove_suffix(length);
      break;
    }
  }
  feed(rest);
}

void AnsiTerminal::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::vector<std::u32string> AnsiTerminal::rows() const {
  std::vector<std::u32string> screen;
  for (int row = 0; row < rows_; ++row) {
    std::u32string line;
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell;
      if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell) || cell.chars[0] == 0)
        line += U' ';
      else
        line += static_cast<char32_t>(cell.chars[0]);
    }
    screen.push_back(std::move(line));
  }
  return screen;
}

std::u32string AnsiTerminal::shownAs(std::string_view text) {
  const auto& glyphs = glyphTable();
  std::u32string shown;
  for (char c : text) shown += glyphs[static_cast<unsigned char>(c)];
  return shown;
}

}  // namespace mdr::terminal
