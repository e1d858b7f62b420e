#include "unit_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mdr::testing {

TempFile::TempFile(const std::string& content) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mdr-unit-XXXXXX").string();
  int handle = mkstemp(pattern.data());
  if (handle < 0) throw std::runtime_error("mkstemp failed");
  close(handle);
  path_ = pattern;
  append(content);
}

TempFile::~TempFile() {
  std::remove(path_.c_str());
}

void TempFile::append(const std::string& content) const {
  FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) throw std::runtime_error("cannot write " + path_);
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mdr-run-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string ScratchDirectory::read(const std::string& name) {
  std::ostringstream bytes;
  bytes << std::ifstream(name, std::ios::binary).rdbuf();
  return bytes.str();
}

TextReader::TextReader(const std::string& content, size_t blockSize)
    : file_(content), reader_(blockSize) {
  if (!reader_.open(files_, file_.path())) throw std::runtime_error("cannot open " + file_.path());
}

}  // namespace mdr::testing
