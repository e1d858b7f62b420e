// The terminal that bulletins are played into: libvterm, bent towards the
// ANSI-BBS terminals that callers use where the two differ. mdrview draws its
// screens from it and the terminal tests check mdr's pages on it, so both
// see a bulletin alike. It knows nothing of mdr's own code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace emulated {

// How the terminal reads its input: as UTF-8, or each byte one 8-bit character.
enum class Input { kUtf8, kEightBit };

// Where a clear of the whole screen ("\e[2J") leaves the cursor: at home on a
// PC's ANSI-BBS terminal, where it was on the VT-style terminals of today,
// libvterm among them.
enum class AfterClear { kHome, kStay };

// A cell's colour: the terminal's default, one of the sixteen ANSI colours, or
// another that an escape asked for.
struct Colour {
  enum class Kind { kDefault, kAnsi, kRgb };
  Kind kind = Kind::kDefault;
  int ansi = 0;                          // 0..15, for kAnsi
  uint8_t red = 0, green = 0, blue = 0;  // for kRgb

  bool operator==(const Colour&) const = default;
};

struct Cell {
  char32_t character = U' ';  // a blank for an empty cell or the right half of a wide one
  Colour foreground;
  Colour background;
  bool bold = false;
  bool reverse = false;
  bool blink = false;

  bool operator==(const Cell&) const = default;
};

class Terminal {
 public:
  // A blank screen, the cursor at the top left.
  Terminal(int rows, int columns, Input input, AfterClear afterClear);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Feeds bytes as the terminal receives them; the screen keeps what earlier
  // input drew, and a sequence cut between two plays waits for its rest.
  // "\e[s" and "\e[u" save and restore the cursor position alone, as on a PC
  // (libvterm would take the first for setting margins). With 8-bit input a
  // byte from 0x80 to 0x9F throws std::invalid_argument: libvterm would take
  // it for a C1 control, where a caller's terminal draws a code page 437
  // character.
  void play(std::string_view bytes);

  Cell cell(int row, int column) const;

  // The characters on the screen, one string of `columns` a row.
  std::vector<std::u32string> rows() const;

  struct Position {
    int row;  // 0-based, like the cells
    int column;
  };
  Position cursor() const;

  // Lines that have scrolled off the top of the screen so far.
  int linesScrolledOff() const { return scrolledOff_; }

  // The characters that a terminal with 8-bit input draws for the code page
  // 437 bytes `text`, one for each byte; a byte that it draws as nothing
  // gives U+FFFD.
  static std::u32string shownAs(std::string_view text);

 private:
  struct Free {
    void operator()(VTerm* terminal) const;
  };

  void perform(std::string_view sequence);
  void write(std::string_view bytes);

  int rows_;
  int columns_;
  Input input_;
  AfterClear afterClear_;
  std::unique_ptr<VTerm, Free> terminal_;
  VTermScreen* screen_;   // owned by terminal_
  std::string held_;      // the start of a sequence that the last play cut short
  Position saved_{0, 0};  // where "\e[s" left the cursor
  int scrolledOff_ = 0;
};

}  // namespace emulated
