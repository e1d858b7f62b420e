// Small fixtures for unit tests: text written to a temporary file, so that the
// readers can be tried on a few lines of configuration or log.
#pragma once

#include <filesystem>
#include <string>

#include "common/line_reader.h"

namespace mdr::testing {

class TempFile {
 public:
  explicit TempFile(const std::string& content);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  void append(const std::string& content) const;

 private:
  std::string path_;
};

// Runs in a scratch directory of its own, and leaves it on the way out.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  static void write(const std::string& name, const std::string& bytes);
  static std::string read(const std::string& name);

 private:
  std::filesystem::path path_, previous_;
};

// What a fatal error prints: "\nMDR Error N: " and its message.
inline std::string errorMessage(int number, const std::string& message) {
  return "\nMDR Error " + std::to_string(number) + ": " + message;
}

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
