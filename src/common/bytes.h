// Byte-level text helpers. Log and configuration texts are bytes, not
// characters in a locale: only the letters a to z have an upper case here.
#pragma once

#include <string>
#include <string_view>

namespace mdr {

inline char upperByte(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperByte(c);
  return result;
}

inline bool isLineEndByte(char c) {
  return c == '\0' || c == '\r' || c == '\n';
}

// The text without the CR and LF bytes at its end, for quoting a line in a message.
inline std::string_view withoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// The text up to its first CR or LF.
inline std::string_view upToLineEnd(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  return text.substr(0, end);
}

// The byte at `pos`, or NUL at and past the end, as a C string would read it.
inline char byteAt(std::string_view text, size_t pos) {
  return pos < text.size() ? text[pos] : '\0';
}

}  // namespace mdr
