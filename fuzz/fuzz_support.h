// Shared by the fuzz targets: a scratch directory per process, files written
// from raw input bytes, and an input cut into parts at a marker.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// A fresh directory under the temporary directory, made on first use and
// removed when the process exits normally. Parallel jobs each get their own.
inline const std::filesystem::path& scratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mdr-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch directory");
    return std::filesystem::path(pattern);
  }();
  // Registered once the path exists, so that it runs before the path is destroyed.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(scratchDirectory(), ignored);
                                    }) == 0;
  (void)removedAtExit;
  return directory;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + path.string());
}

inline void appendFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot append to " + path.string());
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Every entry of `directory` goes, so that no file of an earlier input is seen.
inline void emptyDirectory(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    std::filesystem::remove_all(entry.path());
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
