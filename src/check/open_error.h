// What the system says of a file that did not open.
#pragma once

#include <cstring>
#include <string>

#include "common/input_file.h"

namespace mdr {

inline std::string openErrorText(int error) {
  if (error == InputFile::kNotARegularFile) return "not a regular file (a device or a pipe)";
  return std::strerror(error);
}

}  // namespace mdr
