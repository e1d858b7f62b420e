// Pictures of bulletin pages in the PC's own 8x16 font, drawn by libansilove
// from text-mode cells.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "palette.h"
#include "screen.h"

namespace mdrview {

struct PngOptions {
  // A still picture cannot blink: blinking cells are drawn steady, or with
  // a bright background.
  BlinkStyle blink = BlinkStyle::kBlink;
  int scale = 1;  // 1, or 2..8 to enlarge every pixel
};

// The page as PNG bytes, 8 pixels a column and 16 a line (times the scale).
// Throws std::runtime_error when libansilove fails.
std::string renderPng(const Screen& screen, const PngOptions& options);

// Where the pictures of `pages` pages go for the output name `out`: `out`
// itself (".png" added when missing) for one page, else OUT-1.png, OUT-2.png...
std::vector<std::filesystem::path> pngPaths(const std::string& out, size_t pages);

}  // namespace mdrview
