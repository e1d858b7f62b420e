// The report as one JSON object, for scripts: every text in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "check/report.h"

namespace mdr {

std::string jsonReport(const CheckReport& report);

// A code page 437 text as a JSON string, in UTF-8, quoted and escaped.
std::string jsonString(std::string_view text);
// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates.
bool isUtf8(std::string_view text);

// A path as a JSON string: kept when it is UTF-8 already, read as code page
// 437 otherwise.
std::string jsonPath(std::string_view path);

}  // namespace mdr
