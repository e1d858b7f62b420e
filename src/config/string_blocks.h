// The blocks after the key section: each starts with a "$" line that names it
// by its first six characters and fills one text store.
#pragma once

#include <string>

#include "common/line_reader.h"
#include "config/text_stores.h"

namespace mdr {

// Reads every block from `header` (the first "$" line, as read) to the end of
// the file. A block that stands twice is read afresh and replaces the first.
void readStringBlocks(LineReader& file, std::string header, TextStores& stores);

}  // namespace mdr
