// mdrcheck on the inputs of run_fuzz, in one thread, on files in memory. It
// must change no file and leave none open, write its JSON in UTF-8, find an
// error exactly when mdr, run next on the same files, stops, and count the
// pages mdr draws.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "check/board_check.h"
#include "check/json_report.h"
#include "common/memory_file_system.h"
#include "fuzz_support.h"
#include "whole_runs.h"

namespace {

using mdr::fuzz::Expected;
using mdr::fuzz::fail;
using mdr::fuzz::fileOf;
using mdr::fuzz::Outcome;
using mdr::fuzz::populate;

constexpr mdr::Concurrency kOneThread{1};

mdr::CheckReport checkBoard(const mdr::fuzz::RunInput& input) {
  mdr::MemoryFileSystem files;
  populate(files, input);
  const std::map<std::string, std::string> before = mdr::fuzz::filesOf(files);
  const mdr::CheckReport report =
      mdr::checkBoard({input.parameters, "", mdr::fuzz::kToday, true, kOneThread}, files);
  if (mdr::fuzz::filesOf(files) != before) fail("mdrcheck changed a file");
  if (files.openHandles() != 0) fail("mdrcheck left a file open");
  if (!mdr::isUtf8(mdr::jsonReport(report))) fail("mdrcheck's JSON is not UTF-8");
  return report;
}

// What mdrcheck said of a board against what mdr then did with it.
void checkAgreement(const mdr::CheckReport& report, const Outcome& outcome,
                    const Expected& expected, std::string_view config) {
  if ((report.errors > 0) != (outcome.status != 0))
    fail(outcome.status != 0 ? "mdr stopped where mdrcheck found no error"
                             : "mdrcheck found an error where mdr succeeded");
  // A 0x01 in the SysOp's own texts ends no page.
  if (outcome.status != 0 || !expected.settings.asciiEnabled ||
      config.find('\x01') != std::string_view::npos)
    return;
  std::optional<std::string> ascii = fileOf(outcome, expected.settings.asciiPath);
  if (!ascii) return;
  const size_t pages = static_cast<size_t>(std::count(ascii->begin(), ascii->end(), '\x01'));
  if (report.pages.value_or(0) != pages)
    fail("mdrcheck counts " + std::to_string(report.pages.value_or(0)) + " pages, mdr drew " +
         std::to_string(pages));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<mdr::fuzz::RunInput> input = mdr::fuzz::readRunInput(data, size);
  if (!input) return 0;
  const mdr::CheckReport report = checkBoard(*input);
  const Expected expected = mdr::fuzz::readExpected(*input);
  const Outcome outcome = mdr::fuzz::runOnce(*input, {kOneThread, false});
  checkAgreement(report, outcome, expected, input->config);
  return 0;
}
