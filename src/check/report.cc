/*
 * Turns verdicts, dates and times into the short texts that a report prints.
 */
#include "check/report.h"

#include "common/caller_record.h"
#include "draw/caller_row.h"
#include "draw/short_text.h"

namespace mdr {

std::string_view verdictName(CallVerdict verdict) {
  switch (verdict) {
    case CallVerdict::kShown:
      return "";
    case CallVerdict::kIgnored:
      return "ignored";
    case CallVerdict::kLocal:
      return "local";
    case CallVerdict::kDate:
      return "date";
    case CallVerdict::kLevel:
      return "level";
    case CallVerdict::kCount:
      return "count";
  }
  // Reached only by a value outside the enumeration, which then reads like a shown call.
  return "";
}

// dateText() takes a call, so the date travels in an otherwise empty record.
std::string dateString(const Date& date) {
  CallerRecord call;
  call.day = date.day;
  call.month = date.month;
  call.year = date.year;
  return std::string(dateText(call).view());
}

std::string timeString(unsigned hour, unsigned minute) {
  return std::string(ShortText().number(hour, 2, '0').character(':').number(minute, 2, '0').view());
}

}  // namespace mdr
