/*
 * Finds a bulletin's widest line by splitting its pages into tokens and moving a column counter as
 * a terminal would move its cursor. One tracker serves all the pages, so the widest line so far
 * carries over, while each page's end resets the column. A stretch of line counts only once CR or
 * LF ends it; a jump before that discards it.
 */
#include "page_width.h"

#include <algorithm>
#include <climits>

#include "ansi_scanner.h"

namespace mdrview {
namespace {

// Tracks only the column: rows do not matter for the width.
class ColumnTracker {
 public:
  void text(size_t glyphs) { moveBy(static_cast<long>(glyphs)); }

  void control(char byte) {
    switch (byte) {
      // The LF of a CR LF pair then ends an empty stretch of width 0, which changes nothing.
      case '\r':
        endLine();
        jumpTo(0);
        break;
      // LF alone keeps the column, so after "abc" the next stretch starts out 3 wide.
      case '\n':
        endLine();
        jumpTo(column_);
        break;
      case '\f':
        jumpTo(0);
        break;
      case '\b':
        // lineWidest_ stays, so "abcd" and two backspaces still count as 4.
        column_ = std::max(0L, column_ - 1);
        break;
      case '\t':
        // Goes to the next multiple of 8: from column 3 it moves 5, from column 8 a full 8.
        moveBy(8 - column_ % 8);
        break;
      case '\a':
      case '\0':
        break;
      default:
        text(1);  // shown as a glyph
        break;
    }
  }

  void csi(const AnsiToken& token) {
    switch (token.final()) {
      case 'H':
      case 'f': {
        std::vector<int> numbers = token.numbers(1);
        jumpTo(numbers.size() > 1 ? std::max(numbers[1], 1) - 1 : 0);
        break;
      }
      case 'G':
        jumpTo(std::max(token.numbers(1).front(), 1) - 1);
        break;
      case 'C':
        moveBy(std::max(token.numbers(1).front(), 1));
        break;
      case 'D':
        column_ = std::max(0L, column_ - std::max(token.numbers(1).front(), 1));
        break;
      case 'J':
        if (token.numbers(0).front() == 2) jumpTo(0);
        break;
      default:
        break;
    }
  }

  // A page ends without ending its last line.
  void endPage() { jumpTo(0); }

  std::optional<int> widest() const {
    // Told apart from a width of 0, which a file of empty lines has.
    if (!sawLineEnd_) return std::nullopt;
    return static_cast<int>(std::min<long>(widest_, INT_MAX));
  }

 private:
  void moveBy(long columns) {
    column_ += columns;
    lineWidest_ = std::max(lineWidest_, column_);
  }
  // A jump starts a new stretch of line; what came before it was never ended.
  void jumpTo(long column) {
    column_ = column;
    lineWidest_ = column;
  }
  void endLine() {
    widest_ = std::max(widest_, lineWidest_);
    sawLineEnd_ = true;
  }

  long column_ = 0;
  // The rightmost column since the last jump, never less than column_.
  long lineWidest_ = 0;
  long widest_ = 0;
  bool sawLineEnd_ = false;
};

}  // namespace

std::optional<int> widestLine(const std::vector<std::string>& pages) {
  ColumnTracker tracker;
  for (const std::string& page : pages) {
    AnsiScanner scanner(page);
    while (auto token = scanner.next()) {
      switch (token->kind) {
        case AnsiToken::Kind::kText:
          tracker.text(token->bytes.size());
          break;
        case AnsiToken::Kind::kControl:
          tracker.control(token->bytes.front());
          break;
        case AnsiToken::Kind::kCsi:
          tracker.csi(*token);
          break;
        case AnsiToken::Kind::kEscape:
          break;
      }
    }
    tracker.endPage();
  }
  return tracker.widest();
}

}  // namespace mdrview
