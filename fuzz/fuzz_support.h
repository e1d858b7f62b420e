// Shared by the fuzz targets: a broken rule reported, and an input cut into
// parts at a marker.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace mdr::fuzz {

// Prints why and aborts, so that libFuzzer keeps the input that broke a rule.
[[noreturn]] inline void fail(const std::string& why) {
  std::fprintf(stderr, "\n*** broken invariant: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

// The parts of `input` between occurrences of `marker`, at most `maxParts`:
// the last part keeps any further markers.
inline std::vector<std::string_view> splitAt(std::string_view input, std::string_view marker,
                                             size_t maxParts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < maxParts) {
    size_t found = input.find(marker);
    if (found == std::string_view::npos) break;
    parts.push_back(input.substr(0, found));
    input.remove_prefix(found + marker.size());
  }
  parts.push_back(input);
  return parts;
}

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace mdr::fuzz
