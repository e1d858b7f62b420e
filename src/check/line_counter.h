// Numbers the lines of a file that is read in pieces, as an editor numbers
// them: a line ends at its line feed, however many pieces it was read in,
// and a piece read a second time keeps the number it had.
#pragma once

#include <cstdint>

#include "common/line_reader.h"

namespace mdr {

class LineCounter {
 public:
  struct Piece {
    uint64_t line = 0;       // from 1
    bool again = false;      // read before: a line taken back and read once more
    bool continues = false;  // not the first piece of its line: a long line goes on
  };

  // Counts from `from` on, its line as line 1, as if a line began there.
  explicit LineCounter(uint64_t from = 0) : readTo_(from) {}

  // The piece `reader` handed out last.
  Piece count(const LineReader& reader) {
    const std::string_view piece = reader.lastPiece();
    const uint64_t start = reader.position() - piece.size();
    Piece counted;
    if (start < readTo_) {
      counted.line = line_;
      counted.again = true;
      counted.continues = continues_;
      return counted;
    }
    if (!lineOpen_) ++line_;
    continues_ = lineOpen_;
    lineOpen_ = piece.empty() || piece.back() != '\n';
    readTo_ = start + piece.size();
    counted.line = line_;
    counted.continues = continues_;
    return counted;
  }

  // The line of the last piece counted; 0 before the first.
  uint64_t line() const { return line_; }
  // Where the furthest piece counted ends.
  uint64_t readTo() const { return readTo_; }
  // Whether the last piece counted did not end its line, and whether it went
  // on a line that an earlier piece began.
  bool lineOpen() const { return lineOpen_; }
  bool continues() const { return continues_; }

 private:
  uint64_t line_ = 0;
  uint64_t readTo_ = 0;     // the end of the furthest piece counted
  bool lineOpen_ = false;   // the last piece did not end its line
  bool continues_ = false;  // the last piece was not the first of its line
};

}  // namespace mdr
