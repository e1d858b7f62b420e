/*
 * Starts mdrcheck for the tests and reads back what it says. Plain and JSON runs both go through
 * runCheck; runCheckJson adds --json and parses the output, and findingsOf picks from the parsed
 * report.
 */
#include "check_support.h"

#include <cstdlib>

namespace mdr::check_test {

const std::string& checkerProgram() {
  static const std::string program = [] {
    // Read once, on the first call; an empty variable counts as unset.
    const char* chosen = std::getenv("MDRCHECK_TEST_PROGRAM");
    return std::string(chosen != nullptr && *chosen != '\0' ? chosen : MDRCHECK_BINARY);
  }();
  return program;
}

RunResult runCheck(const std::filesystem::path& directory,
                   const std::vector<std::string>& arguments,
                   const std::optional<std::string>& fakeTime) {
  e2e::RunOptions options;
  options.fakeTime = fakeTime;
  options.program = checkerProgram();
  options.launched = true;
  return e2e::runMdr(directory, arguments, options);
}

JsonRun runCheckJson(const std::filesystem::path& directory, std::vector<std::string> arguments) {
  arguments.push_back("--json");
  // No fake time is passed, so a test that depends on the day must give --date.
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
