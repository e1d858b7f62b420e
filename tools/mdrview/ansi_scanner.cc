/*
 * Cuts a byte stream into tokens: runs of text, single control bytes, CSI sequences and other
 * escapes. The scanner looks at the front of the remaining input, decides the token's kind and
 * length, and takes that many bytes off, so tokens come out in input order. A CSI token can then
 * be asked for its parameters as text or as numbers.
 */
#include "ansi_scanner.h"

#include <algorithm>

#include "control_sequence.h"

namespace mdrview {

using emulated::finalByteAt;
using emulated::isFinalByte;
using emulated::isParameterByte;

namespace {

constexpr char kEsc = '\x1b';

bool isGlyphByte(unsigned char byte) {
  return byte >= 0x20;
}

}  // namespace

std::string_view AnsiToken::parameters() const {
  // The shortest complete sequence, "\e[m", has three bytes and gives empty parameters.
  if (kind != Kind::kCsi || bytes.size() < 3) return {};
  std::string_view inner = bytes.substr(2, bytes.size() - 3);
  size_t end = 0;
  while (end < inner.size() && isParameterByte(static_cast<unsigned char>(inner[end]))) ++end;
  return inner.substr(0, end);
}

// An empty field counts as `missing`: with 0 for it, "1;;5" gives 1, 0, 5, and no parameters at
// all give a single 0.
std::vector<int> AnsiToken::numbers(int missing) const {
  std::vector<int> values;
  std::string_view rest = parameters();
  while (true) {
    size_t end = std::min(rest.find(';'), rest.size());
    std::string_view field = rest.substr(0, end);
    values.push_back(field.empty() ? missing : emulated::leadingNumber(field));
    if (end == rest.size()) break;
    rest.remove_prefix(end + 1);
  }
  return values;
}

// The result is a view into the input, so the underlying bytes must outlive it.
std::string_view AnsiScanner::take(size_t length) {
  std::string_view token = input_.substr(0, length);
  input_.remove_prefix(length);
  return token;
}

std::optional<AnsiToken> AnsiScanner::next() {
  if (input_.empty()) return std::nullopt;
  auto byteAt = [this](size_t i) { return static_cast<unsigned char>(input_[i]); };

  if (input_[0] != kEsc) {
    if (!isGlyphByte(byteAt(0))) return AnsiToken{AnsiToken::Kind::kControl, take(1)};
    size_t end = 1;
    while (end < input_.size() && input_[end] != kEsc && isGlyphByte(byteAt(end))) ++end;
    return AnsiToken{AnsiToken::Kind::kText, take(end)};
  }

  if (input_.size() < 2) return AnsiToken{AnsiToken::Kind::kEscape, take(1)};
  if (input_[1] != '[') {
    // A two-byte escape; a control or a high byte after ESC ends the escape at ESC alone.
    bool paired = byteAt(1) >= 0x20 && byteAt(1) <= 0x7E;
    return AnsiToken{AnsiToken::Kind::kEscape, take(paired ? 2 : 1)};
  }

  const size_t end = finalByteAt(input_);
  if (end < input_.size() && isFinalByte(byteAt(end))) {
    // `end` is the index of the final byte, hence the +1: "\e[1;31mHi" has its "m" at 6, so seven
    // bytes are taken and "Hi" is left as text.
    return AnsiToken{AnsiToken::Kind::kCsi, take(end + 1)};
  }
  // Cut short by the end of the input or a byte that has no place in a sequence.
  return AnsiToken{AnsiToken::Kind::kEscape, take(end)};
}

}  // namespace mdrview
