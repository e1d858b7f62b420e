#include "e2e_support.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace mdr::e2e {

const std::string& testProgram() {
  static const std::string program = [] {
    const char* chosen = std::getenv("MDR_TEST_PROGRAM");
    return std::string(chosen != nullptr && *chosen != '\0' ? chosen : MDR_BINARY);
  }();
  return program;
}

const std::vector<std::string>& testLauncher() {
  static const std::vector<std::string> launcher = [] {
    std::vector<std::string> words;
    const char* chosen = std::getenv("MDR_TEST_LAUNCHER");
    std::istringstream text(chosen != nullptr ? chosen : "");
    for (std::string word; text >> word;) words.push_back(word);
    return words;
  }();
  return launcher;
}

namespace {

std::vector<std::string> commandFor(const std::vector<std::string>& arguments,
                                    const RunOptions& options) {
  std::vector<std::string> command;
  if (options.fakeTime) {
    command.push_back("faketime");
    command.push_back(*options.fakeTime);
  }
  // Other programs that a test starts, such as timeout, run as they are.
  if (options.program == testProgram() || options.launched)
    command.insert(command.end(), testLauncher().begin(), testLauncher().end());
  command.push_back(options.program);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

// Under faketime the sanitizers must tolerate the preloaded library coming first.
test_support::ProgramOptions programOptions(const std::filesystem::path& directory,
                                            const RunOptions& options) {
  test_support::ProgramOptions started{.directory = directory, .terminal = options.terminal};
  if (options.fakeTime) {
    const char* sanitizers = std::getenv("ASAN_OPTIONS");
    started.environment.push_back(std::string("ASAN_OPTIONS=") +
                                  (sanitizers != nullptr ? sanitizers : "") +
                                  ":verify_asan_link_order=0");
  }
  started.environment.insert(started.environment.end(), options.environment.begin(),
                             options.environment.end());
  return started;
}

// wine now and then loses the connection to its server as a program starts;
// the program never ran then, and starting it again is the honest answer.
bool launcherLostItsServer(const RunResult& run) {
  return !testLauncher().empty() && run.exitStatus != 0 &&
         run.errors.find("wine client error") != std::string::npos;
}

}  // namespace

RunResult runMdr(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                 const RunOptions& options) {
  const std::vector<std::string> command = commandFor(arguments, options);
  const test_support::ProgramOptions started = programOptions(directory, options);
  // What the launcher writes to standard error is passed on to ours, so that
  // a failure of the launcher can be told apart.
  RunResult result = test_support::runProgram(command, started);
  std::cerr << result.errors;
  for (int retry = 0; retry < 3 && launcherLostItsServer(result); ++retry) {
    std::cerr << "(the launcher lost its server; starting the program again)\n";
    result = test_support::runProgram(command, started);
    std::cerr << result.errors;
  }
  return result;
}

StartedProgram startMdr(const std::filesystem::path& directory,
                        const std::vector<std::string>& arguments, const RunOptions& options) {
  return StartedProgram(commandFor(arguments, options), programOptions(directory, options));
}

std::vector<std::string> tableRows(const std::string& ascii) {
  std::vector<std::string> rows;
  // Only the rows of the table stand between two double bars; the border lines have corners.
  for (size_t pos = ascii.find('\xBA'); pos != std::string::npos;) {
    size_t end = ascii.find('\xBA', pos + 1);
    if (end == std::string::npos) break;
    std::string row = ascii.substr(pos + 1, end - pos - 1);
    std::replace(row.begin(), row.end(), '\xB3', ' ');
    size_t first = row.find_first_not_of(' ');
    rows.push_back(first == std::string::npos
                       ? std::string()
                       : row.substr(first, row.find_last_not_of(' ') - first + 1));
    pos = ascii.find('\xBA', end + 1);
  }
  return rows;
}

}  // namespace mdr::e2e
