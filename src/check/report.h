// What a check found: the logs and whether they open, every call read with
// whether mdr shows it, the findings, and the figures of the bulletin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "common/date.h"

namespace mdr {

// Whether mdr shows a call, or the first thing that leaves it out, in the
// order mdr tests them.
enum class CallVerdict : uint8_t {
  kShown,
  kIgnored,  // its name is in $IGNORE
  kLocal,    // a local call, and LOCAL is NO
  kDate,     // not of the day, and CALLDATE is YES
  kLevel,    // its level is above SECURITY
  kCount,    // it passes, but is not one of the last CALLCOUNT
};

// "ignored", "local", "date", "level", "count"; empty for a call shown.
std::string_view verdictName(CallVerdict verdict);

// "2026-12-22" and "09:05", as a report writes a call's date and time.
std::string dateString(const Date& date);
std::string timeString(unsigned hour, unsigned minute);

struct LogReport {
  uint8_t node = 0;
  std::string path;
  bool opened = false;
  std::optional<std::string> reason;  // the system's word for why it did not open
};

struct CallReport {
  uint8_t node = 0;
  uint64_t line = 0;  // of its (first) header in its log
  std::string name;
  Date date;
  uint16_t hour = 0, minute = 0;
  CallVerdict verdict = CallVerdict::kShown;
};

struct CheckReport {
  std::string configPath;
  bool configRead = false;  // read and checked without an error
  Date day;                 // taken as today
  std::vector<LogReport> logs;
  bool callsListed = false;
  std::vector<CallReport> calls;
  std::vector<Finding> findings;  // grouped by file, in line order
  // Known once the calls were read.
  std::optional<uint64_t> callsRead, callsQualifying, callsShown;
  std::optional<uint16_t> tableWidth;
  std::optional<int> rowsOnPage;
  std::optional<uint32_t> pages;  // 0: mdr writes no bulletin
  size_t errors = 0, warnings = 0, notes = 0;

  // 2 when mdr would stop with an error, 1 after a warning, 0 otherwise.
  int exitStatus() const { return errors > 0 ? 2 : warnings > 0 ? 1 : 0; }
};

}  // namespace mdr
