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

// The white space that a formatted scan skips.
inline bool isScanSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// An optional sign and digits, starting exactly at `pos` (no blanks skipped).
inline DecimalNumber readDecimal(std::string_view text, size_t pos = 0) {
  DecimalNumber number;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  uint32_t value = 0;  // wraps modulo 2^32 by design
  size_t first = pos;
  while (pos < text.size() && static_cast<unsigned char>(text[pos] - '0') <= 9) {
    value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
    ++pos;
  }
  number.found = pos > first;
  number.value = negative ? 0u - value : value;
  number.end = pos;
  return number;
}

// As a formatted scan reads "%u", "%d" or "%lu": white space skipped first, then
// an optional sign and at least one digit.
inline DecimalNumber scanDecimal(std::string_view text, size_t pos = 0) {
  while (pos < text.size() && isScanSpace(text[pos])) ++pos;
  DecimalNumber number = readDecimal(text, pos);
  if (!number.found) number.end = pos;
  return number;
}

}  // namespace mdr
