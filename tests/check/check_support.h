// Runs the real mdrcheck on a small board in a scratch folder: the program
// built with the tests, or MDRCHECK_TEST_PROGRAM (started through
// MDR_TEST_LAUNCHER, such as wine for the Windows build).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "json_value.h"

namespace mdr::check_test {

using e2e::RunResult;
using e2e::TempDir;

const std::string& checkerProgram();

// Runs mdrcheck with `arguments` in `directory`; under faketime when `fakeTime` is given.
RunResult runCheck(const std::filesystem::path& directory,
                   const std::vector<std::string>& arguments,
                   const std::optional<std::string>& fakeTime = std::nullopt);

struct JsonRun {
  int exitStatus = -1;
  JsonValue report;
};
// The same with --json, its output read as JSON.
JsonRun runCheckJson(const std::filesystem::path& directory, std::vector<std::string> arguments);

// The findings of `report` with `code`, in report order.
std::vector<JsonValue> findingsOf(const JsonValue& report, const std::string& code);

}  // namespace mdr::check_test
