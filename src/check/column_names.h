// How a report names a column of the layout and what it shows.
#pragma once

#include <cstddef>
#include <string>

#include "layout/column_layout.h"

namespace mdr {

// "column 3 (K, downloads, 2 wide)"; `index` counts from 0.
std::string columnName(const ColumnField& field, size_t index);

}  // namespace mdr
