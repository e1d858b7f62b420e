// A caller's terminal for the tests: the ANSI bulletin's bytes go in, the
// characters on the screen come out. libvterm does the emulation; this class
// can bend it towards the ANSI-BBS terminals that callers use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace mdr::terminal {

// Where "\e[2J" leaves the cursor: at home on an ANSI-BBS terminal, where it
// was on the VT-style terminals of today, libvterm among them.
enum class AfterClear { kHome, kStay };

class AnsiTerminal {
 public:
  AnsiTerminal(int rows, int columns, AfterClear afterClear);
  ~AnsiTerminal();
  AnsiTerminal(const AnsiTerminal&) = delete;
  AnsiTerminal& operator=(const AnsiTerminal&) = delete;

  // Feeds bytes as a terminal receives them, as 8-bit characters. A byte from
  // 0x80 to 0x9F throws std::invalid_argument: libvterm would take it for a C1
  // control, where a caller's terminal draws a code page 437 character.
  void play(std::string_view bytes);

  // The screen, one string of `columns` characters a row; an empty cell reads as a blank.
  std::vector<std::u32string> rows() const;

  // Lines that have scrolled off the top of the screen so far.
  int linesScrolledOff() const { return scrolledOff_; }

  // The characters that this terminal draws for the code page 437 bytes
  // `text`, one for each byte; a byte that it draws as nothing gives U+FFFD.
  static std::u32string shownAs(std::string_view text);

 private:
  void feed(std::string_view bytes);

  int rows_;
  int columns_;
  AfterClear afterClear_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string held_;  // a possible start of "\e[2J" at the end of the last play
  int scrolledOff_ = 0;
};

}  // namespace mdr::terminal
