// Decimal numbers as the configuration file and the logs write them. Digits
// accumulate modulo 2^32 and a leading "-" negates, so any run of digits has a
// defined value; the caller keeps the low bits that fit its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mdr {

struct DecimalNumber {
  uint32_t value = 0;
  bool found = false;  // at least one digit was read
  size_t end = 0;      // position after the last byte taken
};

// An optional sign and digits, starting exactly at `pos` (no blanks skipped).
DecimalNumber readDecimal(std::string_view text, size_t pos = 0);

// As a formatted scan reads "%u", "%d" or "%lu": white space skipped first, then
// an optional sign and at least one digit.
DecimalNumber scanDecimal(std::string_view text, size_t pos = 0);

// The white space that a formatted scan skips.
inline bool isScanSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace mdr
