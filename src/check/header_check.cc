/*
 * Explains, for one call header, where the values the parser took differ from what the line says.
 * dateNotRead scans the date and time again to learn which parts were read at all, then collects
 * one phrase for each problem and joins them into a single message. nameOffset compares the text
 * between the time and the header's marker with the name that headerName takes from a fixed
 * column. Both first let the usual header form through with a cheap test and return nothing when
 * there is nothing to tell.
 */
#include "check/header_check.h"

#include <vector>

#include "check/finding.h"
#include "common/bytes.h"
#include "common/date.h"
#include "common/decimal.h"
#include "draw/caller_row.h"
#include "log/log_parser.h"

namespace mdr {

namespace {

// Which parts of the date and the time a header gives: a part not read
// keeps whatever the slot held, so the same line read over two different
// slots gives the same value exactly where it was read.
struct PartsRead {
  bool day, month, year, hour, minute;
};

// Scans the line into two records that start with different values; a part that ends up equal in
// both came from the line. This works only while startOfRunRecord leaves none of the five parts at
// 1, the value the second record starts with.
PartsRead partsRead(std::string_view line) {
  CallerRecord one = startOfRunRecord(1);
  CallerRecord other = startOfRunRecord(1);
  other.day = other.month = 1;
  other.year = other.onHour = other.onMin = 1;
  for (CallerRecord* record : {&one, &other}) {
    scanHeaderDate(line, *record);
    scanTimeWord(line, record->onHour, record->onMin);
  }
  return {one.day == other.day, one.month == other.month, one.year == other.year,
          one.onHour == other.onHour, one.onMin == other.onMin};
}

// The blank-separated word of `line` that starts at or after `from`.
std::string_view wordAt(std::string_view line, size_t from, size_t* end = nullptr) {
  while (from < line.size() && isScanSpace(line[from])) ++from;
  size_t to = from;
  while (to < line.size() && !isScanSpace(line[to])) ++to;
  // The end position lets a caller go on to the next word, as from the date to the time.
  if (end != nullptr) *end = to;
  return line.substr(from, to - from);
}

// Completes a sentence that ends in "the call", as in "keeps month 11 of the call before it in
// this log" or "gets month 0, as no call came before it in this log".
std::string keeps(bool callBefore, const std::string& what) {
  return callBefore ? "keeps " + what + " of the call before it in this log"
                    : "gets " + what + ", as no call came before it in this log";
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : "; ") + parts[i];
  return text;
}

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

}  // namespace

std::optional<std::string> dateNotRead(std::string_view line, const CallerRecord& taken,
                                       bool callBefore) {
  // Nearly every header starts "DD-Mon-YY HH:MM": all of it is read.
  if (hasStandardStart(line) && monthNumber(line.substr(3, 3)) != 0 && taken.day >= 1 &&
      taken.day <= daysInMonth(taken.month, taken.year) && taken.onHour <= 23 && taken.onMin <= 59)
    return std::nullopt;
  const PartsRead read = partsRead(line);
  std::vector<std::string> problems;
  // Scanned again for the number as written, because the day in taken may be a reduced value, and
  // for the position right after it, where the "-" is expected.
  const DecimalNumber day = scanDecimal(line, 0);
  const std::string year = "year " + std::to_string(taken.year);
  const std::string month = "month " + std::to_string(taken.month);
  // The date is read from left to right, so only the first break is named: "22/12/26" reports the
  // missing "-" and not also a missing month and year.
  if (!read.day) {
    problems.push_back(
        "the line does not begin with a day, so neither the day, the month nor "
        "the year is read: the call " +
        keeps(callBefore, "day " + std::to_string(taken.day) + ", " + month + " and " + year));
  } else if (byteAt(line, day.end) != '-') {
    problems.push_back(
        "no \"-\" follows the day, so neither the month nor the year is read: "
        "the call " +
        keeps(callBefore, month + " and " + year));
  } else {
    if (!read.month) {
      // At most three characters are quoted, so "2026-12-22" gives "12-" as its month.
      std::string_view written = wordAt(line, day.end + 1).substr(0, 3);
      problems.push_back("the month " + quoted(written) +
                         " is not one of Jan, Feb, ... Dec, written so: the call " +
                         keeps(callBefore, month));
    }
    if (!read.year)
      problems.push_back("no year is read after the month: the call " + keeps(callBefore, year));
  }
  // A day above 255 does not fit the record: 2026 is left as 234, which is 2026 less 7 times 256.
  // Testing this first avoids a second complaint that the month has no day 234.
  if (read.day && day.value > 255) {
    problems.push_back("the day " + std::to_string(day.value) + " is read as " +
                       std::to_string(taken.day));
  } else if (read.day && taken.month >= 1 && taken.month <= 12 &&
             (taken.day == 0 || taken.day > daysInMonth(taken.month, taken.year))) {
    // The test above has limited the month to 1 to 12, which keeps this index inside the table. A
    // month of 0, left when no call came before, skips the day test altogether.
    problems.push_back(std::string(kMonthNames[taken.month - 1]) + " " +
                       std::to_string(taken.year) + " has no day " + std::to_string(taken.day) +
                       ": the date is shown as it stands, " + std::string(dateText(taken).view()));
  }
  if (!read.hour) {
    problems.push_back(
        "the time (the line's second word) is not read as hour:minute: the call " +
        keeps(callBefore, "the time " + std::string(clock24(taken.onHour, taken.onMin).view())));
  } else if (!read.minute) {
    problems.push_back("no minute is read after the hour: the call " +
                       keeps(callBefore, "minute " + std::to_string(taken.onMin)));
  } else if (taken.onHour > 23 || taken.onMin > 59) {
    problems.push_back(std::string(clock24(taken.onHour, taken.onMin).view()) +
                       " is not a time of day");
  }
  // A header outside the usual form can still be read whole, so an empty list is a normal result
  // here.
  if (problems.empty()) return std::nullopt;
  size_t dateEnd = 0;
  std::string_view date = wordAt(line, 0, &dateEnd);
  std::string_view time = wordAt(line, dateEnd);
  return "the header's date and time, " + quoted(date) + " " + quoted(time) +
         ", are not read as written: " + joined(problems);
}

std::optional<std::string> nameOffset(std::string_view line, const HeaderMark& mark,
                                      const CallerRecord& taken) {
  // With marker held to the line's length, marker > 17 below also proves that line[15] and
  // line[16] exist.
  const size_t marker = std::min(mark.marker, line.size());
  // After the usual "DD-Mon-YY HH:MM" and two blanks, the name is where mdr reads it.
  if (hasStandardStart(line) && marker > 17 && line[15] == ' ' && line[16] == ' ')
    return std::nullopt;
  // The name as the SysOp reads the header: what follows its date and time.
  size_t dateEnd = 0, timeEnd = 0;
  // Only the end positions matter here: the written name starts after the second word, however
  // long the date and time are.
  wordAt(line, 0, &dateEnd);
  wordAt(line, dateEnd, &timeEnd);
  std::string_view written =
      timeEnd < marker ? upToLineEnd(line.substr(timeEnd, marker - timeEnd)) : std::string_view();
  // If only blanks are left, the search returns npos, and the minimum then removes the whole view
  // instead of running past its end.
  written.remove_prefix(std::min(written.find_first_not_of(' '), written.size()));
  const std::string_view read = headerName(line, mark);
  if (read == written) return std::nullopt;
  const std::string why = " (mdr reads \"DD-Mon-YY HH:MM\" and two blanks before the name)";
  // The written name cannot be empty here, as the two differ. In "2-Dec-26 4:05 Ada online", Ada
  // fills the 15th to 17th characters, so nothing of it is left from the 18th on.
  if (read.empty())
    return "the name " + quoted(written) +
           " ends before the line's 18th character, where mdr begins a name: the call has no "
           "name" +
           why;
  std::string message = "mdr reads the name from the line's 18th character on: the header names " +
                        quoted(written) + ", and the bulletin shows " + quoted(taken.name.view());
  // A loss is named only when the name read is the tail of the written one: "da Lovelace" against
  // "Ada Lovelace" loses "A". For "0 Ada" against "Ada" characters were gained, so nothing is
  // added.
  if (written.size() > read.size() && written.ends_with(read))
    message += ", which loses " + quoted(written.substr(0, written.size() - read.size()));
  return message + why;
}

}  // namespace mdr
