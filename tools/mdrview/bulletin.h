// A bulletin file cut into its pages. Both files start with 0x05 and end each
// page with 0x01, the board's "wait for Enter"; what follows the last 0x01
// (the ANSI file's closing colour reset) draws nothing and is no page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mdrview {

struct Bulletin {
  // Each page's bytes without the closing 0x01, in the order callers see them.
  std::vector<std::string> pages;
};

// Cuts `bytes` into pages. A file without 0x01 is one page when it draws
// anything; a file that draws nothing has no pages.
Bulletin splitBulletin(std::string_view bytes);

// Whether `bytes` put any glyph other than a blank on the screen.
bool drawsText(std::string_view bytes);

}  // namespace mdrview
