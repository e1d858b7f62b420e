// The blocks after the key section: each starts with a "$" line that names it
// by its first six characters and fills one text store.
#pragma once

#include <string>

#include "common/line_reader.h"
#include "config/config_observer.h"
#include "config/text_stores.h"

namespace mdr {

// Reads every block from `header` (the first "$" line, as read) to the end of
// the file. A block that stands twice is read afresh and replaces the first.
// An observer is told every line.
void readStringBlocks(LineReader& file, std::string header, TextStores& stores,
                      ConfigObserver* observer = nullptr);

}  // namespace mdr
