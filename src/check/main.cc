// mdrcheck: tells the SysOp what mdr will do with their board, and why.

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "check/board_check.h"
#include "check/check_options.h"
#include "check/json_report.h"
#include "check/text_report.h"
#include "common/concurrency.h"
#include "common/console.h"
#include "common/date.h"
#include "common/file_system.h"
#include "config/command_line.h"

// Help, version and bad usage return before any board file is looked at. The exit status is 2 for
// bad usage or a failed flush, otherwise the report's own 0, 1 or 2.
int main(int argc, char** argv) {
#ifdef _WIN32
  // The report ends its lines in "\n" alone, as on every other system.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // Leaves out the program name; with argc 0 both ends are argv, so the range is empty instead of
  // starting past its end.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  mdr::CheckOptions options;
  try {
    options = mdr::parseCheckOptions(arguments);
  } catch (const mdr::CheckUsageError& error) {
    std::fprintf(stderr, "mdrcheck: %s\n%sTry 'mdrcheck --help' for more information.\n",
                 error.what(), mdr::checkUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(mdr::checkHelp().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs("mdrcheck 2.01\n", stdout);
    return 0;
  }
  // A date among the options replaces the machine's own date as today.
  mdr::CheckRequest request{
      options.mdrParameters, mdr::programDirectory(argc > 0 ? argv[0] : nullptr),
      options.date.value_or(mdr::localDate()), options.listCalls, mdr::machineConcurrency()};
  mdr::NativeFileSystem files;
  mdr::CheckReport report = mdr::checkBoard(request, files);
  if (options.json) {
    std::string json = mdr::jsonReport(report);
    std::fwrite(json.data(), 1, json.size(), stdout);
  } else {
    mdr::StandardOutput console(mdr::standardOutputCharset());
    mdr::writeTextReport(report, console);
  }
  // Buffered output may fail only when it is flushed, so a failed flush gives 2 even when the
  // check found nothing.
  return std::fflush(stdout) == 0 ? report.exitStatus() : 2;
}
