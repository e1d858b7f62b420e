/*
 * Reads the machine's local date and gives month lengths with the Gregorian leap rule.
 */
#include "common/date.h"

#include <ctime>

namespace mdr {

Date localDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm_mon counts from 0 and tm_year from 1900.
  return {static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_mon + 1),
          static_cast<uint16_t>(local.tm_year + 1900)};
}

unsigned daysInMonth(unsigned month, unsigned year) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February 2000 gives 29, but 1900 gives 28, since 400 does not divide it.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace mdr
