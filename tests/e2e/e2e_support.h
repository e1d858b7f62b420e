// Support for end-to-end tests: a scratch directory per test and a way to run
// the real mdr binary in it, capturing what it prints and how it exits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mdr::e2e {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

  // Writes `bytes` to `name` (relative to the directory), creating parent folders.
  void write(const std::string& name, const std::string& bytes) const;
  // The whole content of `name`; fails the test when the file cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Every entry directly inside the directory, sorted.
  std::vector<std::string> list() const;

 private:
  std::filesystem::path path_;
};

// The program under test: MDR_TEST_PROGRAM from the environment, else the
// mdr built with the tests.
const std::string& testProgram();
// The words that start the program under test, from MDR_TEST_LAUNCHER (split at
// spaces; e.g. "wine" for a Windows build); empty when it runs by itself.
const std::vector<std::string>& testLauncher();
// Whether the program under test is the Windows build (under a launcher such as wine).
inline bool testingWindowsBuild() {
  const std::string& program = testProgram();
  return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

// Skips a test that needs what only the Linux binary gives: signals, limits on
// descriptors, permission bits, links, named pipes or Linux devices. (faketime
// still works: it is preloaded into the launcher.)
#define MDR_SKIP_UNDER_LAUNCHER(what)                                                 \
  if (!::mdr::e2e::testLauncher().empty())                                            \
  GTEST_SKIP() << "needs " << (what) << ", and the program runs through a launcher (" \
               << ::mdr::e2e::testLauncher().front() << ")"

struct RunOptions {
  // Date and time for faketime, e.g. "2026-12-22 12:00:00"; none runs at the real time.
  std::optional<std::string> fakeTime;
  // The program to start; the program under test by default, which starts
  // through the launcher when one is set.
  std::string program = testProgram();
  // Extra environment settings (NAME=value) for the child; each replaces
  // an inherited setting of the same name.
  std::vector<std::string> environment;
  // Standard output is a pseudo-terminal (one that passes the bytes on
  // unchanged) instead of a pipe.
  bool terminal = false;
};

struct RunResult {
  int exitStatus = -1;  // 0..255, or -1 when the process did not exit normally
  int signal = 0;       // the signal that ended it, if one did
  std::string output;   // everything written to standard output
};

// Runs the program with `arguments` in `directory` and waits for it.
RunResult runMdr(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                 const RunOptions& options = {});

// The text that standard output ends with on an error: "\nMDR Error N: " and the message.
std::string errorText(int number, const std::string& message);

// Whether `text` ends with `end`, as the run's messages are checked.
inline bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The caller rows of an ASCII bulletin drawn with the default borders: the
// text between each row's two edges, the column separators as blanks, trimmed.
std::vector<std::string> tableRows(const std::string& ascii);

// A repeated byte, for building expected bulletin lines.
inline std::string repeat(char c, size_t count) {
  return std::string(count, c);
}

}  // namespace mdr::e2e
