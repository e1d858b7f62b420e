// What a caller's screen holds after a page: a grid of character cells in the
// PC's colours, and where the cursor was left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mdrview {

struct Cell {
  char32_t character = U' ';
  uint8_t foreground = 7;  // ANSI colour number 0..7, plus 8 when bright
  uint8_t background = 0;  // ANSI colour number 0..7
  bool blink = false;

  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen(int width, int height)
      : width_(width), height_(height), cells_(static_cast<size_t>(width * height)) {}

  int width() const { return width_; }
  int height() const { return height_; }

  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }

  // 0-based, like the cells.
  int cursorRow = 0;
  int cursorColumn = 0;

 private:
  size_t index(int row, int column) const { return static_cast<size_t>(row * width_ + column); }

  int width_;
  int height_;
  std::vector<Cell> cells_;
};

}  // namespace mdrview
