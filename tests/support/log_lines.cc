/*
 * Builds log text by plain formatting and appending, with CR LF line ends.
 */
#include "support/log_lines.h"

#include <cstdio>

namespace test_support {

std::string logTime(int hour, int minute, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-Dec-26 %02d:%02d", day, hour, minute);
  return text;
}

std::string logCall(std::string_view when, std::string_view name, std::string_view body,
                    std::string_view offWhen) {
  std::string call(when);
  call += "  ";
  call += name;
  call += " online at 2400 baud\r\n";
  call += body;
  // Without a time the last line starts at "User offline" itself, with no blanks before it.
  if (!offWhen.empty()) {
    call += offWhen;
    call += "  ";
  }
  return call + "User offline\r\n";
}

}  // namespace test_support
