// Calls as a board's log holds them, for tests that need a few plain calls
// rather than the variety of a real log.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// "22-Dec-26 14:05": the date and time that start a log line, in December 2026.
std::string logTime(int hour, int minute, int day = 22);

// One call: its header "<when>  <name> online at 2400 baud", the lines of
// `body` as they stand (each with its CR LF), then "User offline", after the
// date and time `offWhen` when one is given.
std::string logCall(std::string_view when, std::string_view name, std::string_view body = "",
                    std::string_view offWhen = "");

}  // namespace test_support
