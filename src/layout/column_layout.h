// The CONFIG string: one ColumnField after another, each saying what its
// column shows, how wide, how aligned, with how many blanks around it and in
// which colour. Walked once, when the run starts; every line drawer uses the
// fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/cell.h"

namespace mdr {

struct ColumnField {
  uint32_t lead = 0;          // blanks before the cell
  uint32_t trail = 0;         // blanks after it
  uint32_t width = 0;         // the cell's width
  char letter = '\0';         // what the column shows
  char align = '\0';          // L, R, C or Z in either case; anything else is left
  size_t colourPosition = 0;  // where its two colour characters stand

  // Every cell of the column, its blanks included.
  uint64_t span() const { return uint64_t{lead} + trail + width; }
};

class ColumnLayout {
 public:
  explicit ColumnLayout(std::string layout);

  const std::vector<ColumnField>& fields() const { return fields_; }

  // Characters in a table line: both edges, every column and the separators
  // between them. Exact, however large the digit runs.
  uint64_t totalWidth() const;

  // The field's colour code. A bad code is error -2, raised when a row first
  // needs the colour, quoting the layout from the code to its end.
  Attribute colourOf(const ColumnField& field) const;

 private:
  std::string text_;
  std::vector<ColumnField> fields_;
  std::vector<std::optional<Attribute>> colours_;
};

}  // namespace mdr
