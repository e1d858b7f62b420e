// A whole bulletin as one self-contained HTML page: each bulletin page a block
// of monospace text in the PC's colours, with no external resources, so it
// can be put up as the board's web page as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "palette.h"
#include "screen.h"

namespace mdrview {

struct HtmlOptions {
  std::string title = "Today's callers";
  BlinkStyle blink = BlinkStyle::kBlink;
};

std::string bulletinToHtml(const std::vector<Screen>& screens, const HtmlOptions& options);

// `text` with &, <, >, " and ' written as character references.
std::string escapeHtml(std::string_view text);

}  // namespace mdrview
