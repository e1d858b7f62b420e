// Support for end-to-end tests: a scratch directory per test and a way to run
// the real mdr binary in it, capturing what it prints and how it exits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/log_lines.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace mdr::e2e {

using test_support::endsWith;
using test_support::errorText;
using test_support::logCall;
using test_support::logTime;
using test_support::StartedProgram;
using test_support::TempDir;
using RunResult = test_support::ProgramRun;

// The program under test: MDR_TEST_PROGRAM from the environment, else the
// mdr built with the tests.
const std::string& testProgram();
// The words that start the program under test, from MDR_TEST_LAUNCHER (split at
// spaces; e.g. "wine" for a Windows build); empty when it runs by itself.
const std::vector<std::string>& testLauncher();
// Whether the program under test is the Windows build (under a launcher such as wine).
inline bool testingWindowsBuild() {
  return testProgram().size() > 4 && endsWith(testProgram(), ".exe");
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
  // `program` is another of the project's own, started through the launcher
  // as the program under test is.
  bool launched = false;
};

// Runs the program with `arguments` in `directory` and waits for it.
RunResult runMdr(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                 const RunOptions& options = {});

// Starts the program as runMdr does, in the background, for a test that acts
// on it while it runs.
StartedProgram startMdr(const std::filesystem::path& directory,
                        const std::vector<std::string>& arguments, const RunOptions& options = {});

// The caller rows of an ASCII bulletin drawn with the default borders: the
// text between each row's two edges, the column separators as blanks, trimmed.
std::vector<std::string> tableRows(const std::string& ascii);

// A repeated byte, for building expected bulletin lines.
inline std::string repeat(char c, size_t count) {
  return std::string(count, c);
}

}  // namespace mdr::e2e
