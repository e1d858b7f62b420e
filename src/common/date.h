// A day of the calendar, as a call's header and the machine's clock give it.
#pragma once

#include <cstdint>

namespace mdr {

struct Date {
  uint8_t day = 0;
  uint8_t month = 0;  // 1..12
  uint16_t year = 0;  // four digits
};

// The machine's local date now.
Date localDate();

// The days of `month` (1..12) in `year`, in the Gregorian calendar; 0 for a
// month that does not exist.
unsigned daysInMonth(unsigned month, unsigned year);

}  // namespace mdr
