// The shape of the control sequences that a PC terminal knows, "ESC [",
// parameter bytes, intermediate bytes and a final byte, for the terminal and
// for whoever reads a bulletin the way the terminal will.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace emulated {

inline bool isParameterByte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
inline bool isIntermediateByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
inline bool isFinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// Where the final byte of the sequence that starts `input` with "ESC [" is
// due: past its parameter and intermediate bytes. The sequence is whole when
// a final byte stands there; it is cut short when `input` ends there.
inline size_t finalByteAt(std::string_view input) {
  auto byteAt = [input](size_t i) { return static_cast<unsigned char>(input[i]); };
  size_t end = 2;
  while (end < input.size() && isParameterByte(byteAt(end))) ++end;
  while (end < input.size() && isIntermediateByte(byteAt(end))) ++end;
  return end;
}

// A parameter's number as a PC terminal reads it: its leading digits, 0 when
// there are none (a private marker such as '?' first), at most 99999.
inline int leadingNumber(std::string_view parameter) {
  int value = 0;
  for (char c : parameter) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 99999);
  }
  return value;
}

}  // namespace emulated
