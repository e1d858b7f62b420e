#include "common/colour_code.h"

#include "common/bytes.h"
#include "common/fatal.h"

namespace mdr {

namespace {

// The digit tests run one after the other, each on the result of the one before.
// Kept for compatibility: a byte below 16 passes all three as its own value, so
// a control byte reads as a digit and the end of the text as 0.
int digitValue(unsigned char c) {
  int value = c;
  if (value >= '0' && value <= '9') value -= '0';
  if (value >= 'A' && value <= 'F') value -= 'A' - 10;
  if (value >= 'a' && value <= 'f') value -= 'a' - 10;
  return value;
}

}  // namespace

Attribute readColourCode(std::string_view text, size_t pos) {
  int first = digitValue(static_cast<unsigned char>(byteAt(text, pos)));
  // Past the end of the text every byte reads as NUL, so nothing beyond it is read.
  int second =
      byteAt(text, pos) == '\0' ? 0 : digitValue(static_cast<unsigned char>(byteAt(text, pos + 1)));
  if (first > 15 || second > 15) {
    std::string_view rest = pos < text.size() ? text.substr(pos) : std::string_view();
    throw FatalError::badColourCode(std::string(withoutLineEnd(rest)));
  }
  int attribute = first * 16 + second;
  return attribute == 0 ? kContextColour : static_cast<Attribute>(attribute);
}

}  // namespace mdr
