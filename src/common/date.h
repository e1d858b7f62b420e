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

}  // namespace mdr
