// Small fixtures for unit tests: text written to a temporary file, so that the
// readers can be tried on a few lines of configuration or log. The tests reach
// the shared helpers through here.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "common/caller_record.h"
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
  const std::string& path() const { return file_.path(); }

 private:
  TempFile file_;
  NativeFileSystem files_;
  LineReader reader_;
};

// A log of `lines` lines of every kind: pieces of the classifier's own texts,
// whole or nearly (cut short, a byte changed, only their anchors), and of
// what else a log holds (dates and times of every form, names, numbers,
// filler), joined into lines of any length with either line end, NUL bytes
// and no line end at all.
std::string randomLog(std::mt19937& random, size_t lines);

// Every field of a call, as text, so that two calls compare in one step.
std::string everyField(const CallerRecord& call);

}  // namespace mdr::testing
