// Small fixtures for unit tests: text written to a temporary file, so that the
// readers can be tried on a few lines of configuration or log. The tests reach
// the shared helpers through here.
#pragma once

#include <filesystem>
#include <string>

#include "common/line_reader.h"
#include "support/files.h"
#include "support/log_lines.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace mdr::testing {

using test_support::errorText;
using test_support::InDirectory;
using test_support::logCall;
using test_support::readFile;
using test_support::TempDir;
using test_support::TempFile;

// A file holding `content`, opened for reading line by line.
class TextReader {
 public:
  explicit TextReader(const std::string& content, size_t blockSize = LineReader::kDefaultBlock);
  LineReader& reader() { return reader_; }

 private:
  TempFile file_;
  NativeFileSystem files_;
  LineReader reader_;
};

}  // namespace mdr::testing
