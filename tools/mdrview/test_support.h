// What several of mdrview's tests share: the sample bulletins, the text a
// screen or an ASCII page holds, a scratch directory and a way to run programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "screen.h"

namespace mdrview::testing {

// The sample bulletins' table and page size.
constexpr int kSampleWidth = 32;
constexpr int kSampleHeight = 8;

// The bytes of a file in testdata/.
std::string readTestData(const std::string& name);

// The lines of `screen` as UTF-8, without blanks at their ends and without
// empty lines at the bottom.
std::vector<std::string> screenLines(const Screen& screen);

// The lines of one page of an ASCII bulletin (0x01 already cut off) in UTF-8,
// trimmed the same way. `width` 0 means lines end with CR LF; otherwise lines
// have no ends and are `width` columns each.
std::vector<std::string> asciiPageLines(const std::string& page, int width);

// A fresh directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct Finished {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs `command` (program first) with `input` as standard input and waits for it.
Finished runProgram(const std::vector<std::string>& command, const std::string& input = "");

}  // namespace mdrview::testing
