// Turns bulletin bytes, written for a PC terminal, into input for a UTF-8
// terminal emulator: code page 437 becomes UTF-8, and a form feed is spelled
// out. (That a clear homes the cursor, as on a PC, is the emulator's setting.)
#pragma once

#include <string>
#include <string_view>

namespace mdrview {

// `page` as UTF-8 terminal input:
// - every glyph byte (0x20..0xFF) and every control byte without a terminal
//   meaning is sent as the character code page 437 shows for it;
// - form feed clears the screen and homes the cursor, as on a PC;
// - "ESC [" sequences, CR, LF, BS, TAB and BEL pass unchanged;
// - other escapes, sequences cut short and NUL are dropped.
std::string toTerminalInput(std::string_view page);

}  // namespace mdrview
