#include "unit_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

TextReader::TextReader(const std::string& content, size_t blockSize)
    : file_(content), reader_(blockSize) {
  if (!reader_.open(files_, file_.path())) throw std::runtime_error("cannot open " + file_.path());
}

}  // namespace mdr::testing
