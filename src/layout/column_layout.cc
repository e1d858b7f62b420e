#include "layout/column_layout.h"

#include <limits>

#include "common/bytes.h"
#include "common/colour_code.h"
#include "common/fatal.h"

namespace mdr {

namespace {

// A digit run, held at the largest 32-bit value rather than wrapping into a
// width that would pass the check.
uint32_t readCount(const std::string& text, size_t& pos) {
  uint64_t value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + static_cast<uint64_t>(text[pos] - '0');
    if (value > std::numeric_limits<uint32_t>::max()) value = std::numeric_limits<uint32_t>::max();
    ++pos;
  }
  return static_cast<uint32_t>(value);
}

// One step along the string; the end of the string is never passed.
char take(const std::string& text, size_t& pos) {
  char c = byteAt(text, pos);
  if (pos < text.size()) ++pos;
  return c;
}

}  // namespace

ColumnLayout::ColumnLayout(std::string layout) : text_(std::move(layout)) {
  size_t pos = 0;
  while (pos < text_.size()) {
    ColumnField field;
    field.lead = readCount(text_, pos);
    if (byteAt(text_, pos) == '|') {
      ++pos;
      field.trail = readCount(text_, pos);
    }
    field.letter = take(text_, pos);
    field.width = readCount(text_, pos);
    field.align = take(text_, pos);
    field.colourPosition = pos;
    take(text_, pos);
    take(text_, pos);
    fields_.push_back(field);
  }
  colours_.resize(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    try {
      colours_[i] = readColourCode(text_, fields_[i].colourPosition);
    } catch (const FatalError&) {
      // reported when a row first reads this colour
    }
  }
}

uint64_t ColumnLayout::totalWidth() const {
  uint64_t width = 1;
  for (const ColumnField& field : fields_) width += field.span() + 1;
  return width;
}

Attribute ColumnLayout::colourOf(const ColumnField& field) const {
  size_t index = static_cast<size_t>(&field - fields_.data());
  if (index < colours_.size() && colours_[index]) return *colours_[index];
  return readColourCode(text_, field.colourPosition);
}

}  // namespace mdr
