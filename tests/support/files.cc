/*
 * Moves whole files in binary mode, so that CR LF and NUL bytes pass unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

void put(const std::filesystem::path& path, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open shows here too, since writing to an unopened stream fails.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // An empty file inserts nothing and so sets failbit on this stream, but str() still gives the
  // empty string.
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  put(path, bytes, std::ios::trunc);
}

void appendFile(const std::filesystem::path& path, std::string_view bytes) {
  put(path, bytes, std::ios::app);
}

}  // namespace test_support
