// Code page 437, the PC's character set, in both directions: every byte a
// bulletin holds has a glyph on a PC screen, control codes included.
#pragma once

#include <cstdint>
#include <optional>

namespace mdrview {

// The Unicode character the PC shows for `byte`; 0x00 maps to U+0000.
char32_t cp437ToUnicode(uint8_t byte);

// The byte that shows `c` on a PC, if code page 437 has it.
std::optional<uint8_t> unicodeToCp437(char32_t c);

}  // namespace mdrview
