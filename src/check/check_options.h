// mdrcheck's command line: mdr's own parameters, which keep their meaning,
// and the checker's options, which all begin with "--" (no parameter of
// mdr's can: its fifth character must be "=").
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/date.h"

namespace mdr {

struct CheckOptions {
  std::vector<std::string> mdrParameters;  // as given, for mdr's own checks
  std::optional<Date> date;                // --date: the day taken as today
  bool listCalls = false;                  // --calls
  bool json = false;                       // --json
  bool help = false;
  bool version = false;
};

// A command line that cannot be followed; the message says what is wrong.
class CheckUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `arguments` without the program's name. Throws CheckUsageError.
CheckOptions parseCheckOptions(const std::vector<std::string>& arguments);

// "YYYY-MM-DD" of a day that exists, or none.
std::optional<Date> parseDate(std::string_view text);

// The synopsis, and the whole text of --help.
std::string checkUsage();
std::string checkHelp();

}  // namespace mdr
