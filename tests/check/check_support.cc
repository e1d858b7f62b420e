#include "check_support.h"

#include <cstdlib>
#include <iostream>

namespace mdr::check_test {

const std::string& checkerProgram() {
  static const std::string program = [] {
    const char* chosen = std::getenv("MDRCHECK_TEST_PROGRAM");
    return std::string(chosen != nullptr && *chosen != '\0' ? chosen : MDRCHECK_BINARY);
  }();
  return program;
}

RunResult runCheck(const std::filesystem::path& directory,
                   const std::vector<std::string>& arguments,
                   const std::optional<std::string>& fakeTime) {
  std::vector<std::string> command;
  test_support::ProgramOptions options{.directory = directory};
  if (fakeTime) {
    command = {"faketime", *fakeTime};
    const char* sanitizers = std::getenv("ASAN_OPTIONS");
    options.environment.push_back(std::string("ASAN_OPTIONS=") +
                                  (sanitizers != nullptr ? sanitizers : "") +
                                  ":verify_asan_link_order=0");
  }
  command.insert(command.end(), e2e::testLauncher().begin(), e2e::testLauncher().end());
  command.push_back(checkerProgram());
  command.insert(command.end(), arguments.begin(), arguments.end());
  RunResult run = test_support::runProgram(command, options);
  // wine now and then loses its server as a program starts; it never ran then.
  for (int retry = 0; retry < 3 && !e2e::testLauncher().empty() &&
                      run.errors.find("wine client error") != std::string::npos;
       ++retry)
    run = test_support::runProgram(command, options);
  if (!e2e::testLauncher().empty()) std::cerr << run.errors;
  return run;
}

JsonRun runCheckJson(const std::filesystem::path& directory, std::vector<std::string> arguments) {
  arguments.push_back("--json");
  RunResult run = runCheck(directory, arguments);
  return {run.exitStatus, JsonValue::parse(run.output)};
}

std::vector<JsonValue> findingsOf(const JsonValue& report, const std::string& code) {
  std::vector<JsonValue> found;
  for (const JsonValue& finding : report["findings"].array())
    if (finding["code"].string() == code) found.push_back(finding);
  return found;
}

}  // namespace mdr::check_test
