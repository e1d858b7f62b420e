// Programs run by a test in a child process: to the end, with what they
// print and how they end, or in the background while the test acts on them.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProgramOptions {
  // The folder the program runs in; the test's current folder when empty.
  std::filesystem::path directory{};
  // Settings (NAME=value) for the program's environment, which is the test's
  // own otherwise; each replaces an inherited setting of the same name.
  std::vector<std::string> environment{};
  // Standard input; the test's own when not given.
  std::optional<std::string> input{};
  // Standard output is a pseudo-terminal (one that passes the bytes on
  // unchanged) instead of a pipe.
  bool terminal = false;
};

struct ProgramRun {
  int exitStatus = -1;  // 0..255, or -1 when the program did not exit normally
  int signal = 0;       // the signal that ended it, if one did
  std::string output;   // everything written to standard output
  std::string errors;   // everything written to standard error
};

// Runs `command` (the program first, looked for on PATH unless it holds a
// slash) and waits for it to end.
ProgramRun runProgram(const std::vector<std::string>& command, const ProgramOptions& options = {});

// A program started in the background; what it writes to standard output is
// dropped. One that still runs when the object goes is killed.
class StartedProgram {
 public:
  explicit StartedProgram(const std::vector<std::string>& command,
                          const ProgramOptions& options = {});
  ~StartedProgram();
  StartedProgram(StartedProgram&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  StartedProgram& operator=(StartedProgram&&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // Waits for the program to end; the run holds how, and no output.
  ProgramRun wait();

 private:
  pid_t pid_ = -1;  // -1 once waited for
};

}  // namespace test_support
