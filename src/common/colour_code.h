// The two-digit colour codes that the configuration writes colours in, read
// by the configuration reader and by the column layout alike.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/cell.h"

namespace mdr {

// The colour code of the two bytes at `pos`: hexadecimal digits in either case,
// "00" meaning the context colour. A byte below 16 counts as its own value (the
// end of the text as 0). A bad digit raises error -2 quoting `text` from `pos`.
Attribute readColourCode(std::string_view text, size_t pos);

}  // namespace mdr
