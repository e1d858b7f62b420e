// The width a bulletin was drawn for, found from its widest line, so that a
// viewer needs no --width for the usual file with line ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mdrview {

// The widest line that ends with CR or LF, in columns: the rightmost column
// it wrote to or moved the cursor past, following BS, TAB and the cursor
// sequences C, D, G, H and f. Nothing when no line has an end, as in a file
// written with line ends turned off: its lines run into each other.
std::optional<int> widestLine(const std::vector<std::string>& pages);

}  // namespace mdrview
