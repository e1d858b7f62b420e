// A short text formatted on the stack: the numbers, times and dates of a row,
// written without taking memory for each one.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace mdr {

class ShortText {
 public:
  std::string_view view() const { return {bytes_.data(), length_}; }

  // `value` in decimal, at least `width` characters, filled on the left with `pad`.
  ShortText& number(uint64_t value, size_t width = 0, char pad = ' ') {
    char digits[20];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    size_t count = static_cast<size_t>(result.ptr - digits);
    for (size_t i = count; i < width; ++i) character(pad);
    return text(std::string_view(digits, count));
  }
  ShortText& text(std::string_view text) {
    for (char c : text) character(c);
    return *this;
  }
  ShortText& character(char c) {
    if (length_ < bytes_.size()) bytes_[length_++] = c;
    return *this;
  }

 private:
  std::array<char, 64> bytes_;  // the longest row text, a date of five-digit parts, is 17
  size_t length_ = 0;
};

}  // namespace mdr
