// The three notations that configuration values are written in: blank-free
// tokens, paths, two-digit colour codes and quoted strings with "@" escapes.
// Also the keys whose values are layout text or quoted strings.
#pragma once

#include <string>
#include <string_view>

#include "common/cell.h"
#include "common/colour_code.h"
#include "common/settings.h"

namespace mdr {

// Copies every byte but blanks and tabs, from `pos` up to the first NUL, CR, LF
// or `stop` (NUL: to the line end), into `token`. Returns the position of the
// byte that ended the copy; it holds `stop` when the stop byte was found.
size_t copyToken(std::string_view line, size_t pos, char stop, std::string& token);

// A path: the text from `pos` up to the first NUL, CR or LF, less the blanks
// and tabs at its two ends. Blanks inside stay, since folders and files have them.
std::string readPath(std::string_view line, size_t pos);

// How long a colour code inside a quoted string holds.
enum class ColourReach {
  kRestOfString,   // names and block texts
  kNextCharacter,  // border strings: only the cell that follows
};

struct QuotedText {
  CellString cells;
  bool closed = false;  // false: the line ended before the closing quote
  size_t end = 0;       // position after the closing quote
};

// Reads the quoted string whose opening quote stands at `openQuote` of `line`.
// Cells start in `colour`; with kNextCharacter a code colours one cell and the
// next takes `colour` again.
QuotedText readQuotedString(std::string_view line, size_t openQuote, Attribute colour,
                            ColourReach reach);

// Position of the first double quote at or after `pos`, or npos.
size_t findQuote(std::string_view line, size_t pos);

// CONFIG, SYSOPNAME and BBSNAME. True when `key` is one of them and the value
// (from `valuePos` of `line`) is stored; false, with nothing changed, otherwise.
bool handleNameOrLayout(Settings& settings, std::string_view key, std::string_view line,
                        size_t valuePos);

// OUTSIDE and INSIDE, in the border colours of the moment.
bool handleBorder(Settings& settings, std::string_view key, std::string_view line, size_t valuePos);

inline constexpr size_t kMaxLayoutLength = 512;
inline constexpr size_t kMaxNameCells = 39;

}  // namespace mdr
