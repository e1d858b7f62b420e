// What a program that explains a configuration file learns while it is read:
// every line piece, and each key line once it has changed the settings. mdr
// reads without one.
#pragma once

#include <string_view>

#include "common/line_reader.h"

namespace mdr {

class ConfigObserver {
 public:
  virtual ~ConfigObserver() = default;

  // A piece of the key section or of a block, before it is acted on; an
  // error it raises comes after this, so the last piece told is the one at fault.
  virtual void pieceRead(const LineReader& file, std::string_view line) = 0;
  // The key line last read has been applied to the settings.
  virtual void keyApplied(std::string_view line) = 0;
};

}  // namespace mdr
