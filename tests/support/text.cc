/*
 * Rewrites bytes one at a time as plain ASCII, doubling a literal backslash so that it can't be
 * mistaken for an escape, and assembles expected error texts.
 */
#include "support/text.h"

#include <cstdio>

namespace test_support {

std::string visible(std::string_view bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      shown += "\\e";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\\') {
      shown += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      // Four characters and the closing NUL fit easily: 0x07 becomes \x07.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string errorText(int number, std::string_view message) {
  return "\nMDR Error " + std::to_string(number) + ": " + std::string(message);
}

}  // namespace test_support
