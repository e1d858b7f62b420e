// Splits a stream of bulletin bytes into printable text, single control
// bytes and escape sequences, so that the bytes inside a sequence are never
// taken for characters.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace mdrview {

struct AnsiToken {
  enum class Kind {
    kText,     // a run of bytes that each draw a glyph (0x20..0xFF except ESC)
    kControl,  // one byte below 0x20 other than ESC
    kCsi,      // ESC [ parameters final
    kEscape,   // any other escape, or a sequence cut short
  };
  Kind kind;
  std::string_view bytes;  // the whole token as it stands in the input

  // For kCsi: the parameter bytes between "ESC [" and the final byte.
  std::string_view parameters() const;
  // For kCsi: the final byte, e.g. 'm' or 'H'.
  char final() const { return bytes.back(); }
  // For kCsi: the numeric parameters; an empty one is `missing`.
  std::vector<int> numbers(int missing) const;
};

class AnsiScanner {
 public:
  explicit AnsiScanner(std::string_view input) : input_(input) {}

  // The next token, or nothing at the end of the input.
  std::optional<AnsiToken> next();

 private:
  std::string_view take(size_t length);

  std::string_view input_;
};

}  // namespace mdrview
