/*
 * Finds the file name within a path and makes short suffixes for new file names.
 */
#include "common/file_system.h"

#include <chrono>

namespace mdr {

size_t fileNameStart(std::string_view path) {
#ifdef _WIN32
  size_t separator = path.find_last_of("\\/:");
#else
  size_t separator = path.rfind('/');
#endif
  // With no separator the whole path is the name; "a/b" gives 2, and "a/" gives its length, an
  // empty name.
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string uniqueSuffix(uint64_t processId, unsigned attempt) {
  uint64_t now =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  uint64_t x = (processId << 32) ^ now ^ ((attempt + 1) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  // Each round takes the lowest base 36 digit, then drops it.
  for (int i = 0; i < 6; ++i, x /= 36) suffix += digits[x % 36];
  return suffix;
}

}  // namespace mdr
