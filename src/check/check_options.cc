/*
 * Sorts the command line into CheckOptions and holds the usage and help texts. Arguments that
 * begin with "--" must match an option exactly or, for the date, by its prefix; others pass
 * unexamined and in order to mdrParameters. The first bad option throws and ends the parsing.
 */
#include "check/check_options.h"

#include <charconv>

namespace mdr {

std::optional<Date> parseDate(std::string_view text) {
  // The length is tested first, so the fixed positions read below exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t at, size_t length, unsigned& value) {
    for (size_t i = at; i < at + length; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    // The result of from_chars needs no check: the characters are known to be digits, and four of
    // them at most fit an unsigned.
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return true;
  };
  unsigned year = 0, month = 0, day = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
  // The month is checked before daysInMonth() is asked about it. 2025-02-29 fails here, as that
  // February has 28 days.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year)) return std::nullopt;
  return Date{static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
}

CheckOptions parseCheckOptions(const std::vector<std::string>& arguments) {
  CheckOptions options;
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--")) {
      options.mdrParameters.push_back(argument);
    } else if (argument == "--calls") {
      options.listCalls = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument.starts_with("--date=")) {
      // 7 is the length of "--date=". When the option is repeated, the last day given stands. A
      // bare "--date" does not match the prefix and ends as an unknown option.
      options.date = parseDate(std::string_view(argument).substr(7));
      if (!options.date)
        throw CheckUsageError("--date wants a day that exists, written YYYY-MM-DD: " + argument);
    } else {
      throw CheckUsageError("unknown option " + argument);
    }
  }
  return options;
}

std::string checkUsage() {
  return "usage: mdrcheck [/CNF=configfile] [/LOG=logfile] [/ANS=ansifile] [/ASC=asciifile]\n"
         "                [--date=YYYY-MM-DD] [--calls] [--json]\n";
}

std::string checkHelp() {
  return "mdrcheck: tells what mdr will do with a board, and why. It reads what mdr\n"
         "would read, with the same parameters, and writes nothing.\n\n" +
         checkUsage() +
         "\n"
         "  /CNF= /LOG= /ANS= /ASC=  mdr's parameters, with mdr's defaults\n"
         "  --date=YYYY-MM-DD        the day taken as today (default: today)\n"
         "  --calls                  list every call read, and whether mdr shows it\n"
         "  --json                   the report as one JSON object\n"
         "  --help, --version\n\n"
         "Exit status: 2 when mdr would stop with an error, 1 after a warning, 0 otherwise.\n"
         "See man mdrcheck, or docs/mdrcheck.md.\n";
}

}  // namespace mdr
