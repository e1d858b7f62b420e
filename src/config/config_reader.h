// The key section of the configuration file: every line up to the first block.
#pragma once

#include <optional>
#include <string>

#include "common/line_reader.h"
#include "common/settings.h"
#include "config/config_observer.h"

namespace mdr {

// Whether a line is passed over: a comment, an empty line or an end-of-file
// mark, judged by its first byte alone.
inline bool isSkippedLine(std::string_view line) {
  if (line.empty()) return true;  // a line that starts with NUL
  char first = line.front();
  return first == '#' || first == '\r' || first == '\n' || first == '\x1A';
}

inline bool isBlockLine(std::string_view line) {
  return !line.empty() && line.front() == '$';
}

// Reads key lines into `settings` until the first line that begins with "$",
// which it returns as read, line end included; nothing when the file ends first.
// Errors are fatal and name the line by its number in the file. An observer
// is told every line and every key applied.
std::optional<std::string> readKeySection(LineReader& file, Settings& settings,
                                          ConfigObserver* observer = nullptr);

// One key line, `lineNumber` counted from 1. Exposed for tests.
void applyKeyLine(Settings& settings, std::string_view line, uint16_t lineNumber);

}  // namespace mdr
