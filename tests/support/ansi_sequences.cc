/*
 * Matches by hand the few escape sequences a bulletin may hold and measures them, so that a caller
 * can step over each one whole.
 */
#include "support/ansi_sequences.h"

namespace test_support {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

size_t ownSequenceLength(std::string_view text, size_t pos) {
  // Reading past the end gives NUL, which fits no form, so a sequence cut short gives 0.
  auto at = [text](size_t i) { return i < text.size() ? text[i] : '\0'; };
  if (at(pos + 1) != '[') return 0;
  const size_t start = pos + 2;
  if (at(start) == '2' && at(start + 1) == 'J') return 4;
  if (at(start) == 'H' || at(start) == 'K' || at(start) == 'B') return 3;
  size_t digits = start;
  while (isDigit(at(digits))) ++digits;
  if (digits > start) {
    if (at(digits) == 'C') return digits + 1 - pos;
    if (at(digits) == ';' && at(digits + 1) == '1' && at(digits + 2) == 'H')
      return digits + 3 - pos;
  }
  // Each turn takes one parameter: "\x1B[41;30m" passes 41, then 30, and gives 8. An empty
  // parameter is refused.
  for (size_t i = start;;) {
    size_t end = i;
    while (isDigit(at(end))) ++end;
    std::string_view parameter = text.substr(i, end - i);
    bool colour = parameter.size() == 2 && (parameter[0] == '3' || parameter[0] == '4') &&
                  parameter[1] <= '7';
    if (parameter != "0" && parameter != "1" && parameter != "5" && !colour) return 0;
    if (at(end) == 'm') return end + 1 - pos;
    if (at(end) != ';') return 0;
    i = end + 1;
  }
}

}  // namespace test_support
