// UTF-8 encoding of single characters, for everything mdrview writes as text.
#pragma once

#include <string>
#include <string_view>

namespace mdrview {

// Appends `c` to `out` as UTF-8; a value that is no character becomes U+FFFD.
void appendUtf8(std::string& out, char32_t c);

// `text` (UTF-32) as UTF-8.
std::string toUtf8(std::u32string_view text);

}  // namespace mdrview
