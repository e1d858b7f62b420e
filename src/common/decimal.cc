/*
 * Reads signed decimal numbers out of text by position, with or without skipping white space
 * first, and reports where reading stopped.
 */
#include "common/decimal.h"

namespace mdr {

DecimalNumber readDecimal(std::string_view text, size_t pos) {
  DecimalNumber number;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  uint32_t value = 0;  // wraps modulo 2^32 by design
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
    number.found = true;
    ++pos;
  }
  // Negation also wraps: "-1" gives 0xFFFFFFFF.
  number.value = negative ? 0u - value : value;
  number.end = pos;
  return number;
}

DecimalNumber scanDecimal(std::string_view text, size_t pos) {
  while (pos < text.size() && isScanSpace(text[pos])) ++pos;
  DecimalNumber number = readDecimal(text, pos);
  // Without a digit the sign is given back: " -x" ends at 1, not 2.
  if (!number.found) number.end = pos;
  return number;
}

}  // namespace mdr
