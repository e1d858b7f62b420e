// Small text checks and spellings shared by the tests.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

inline bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The bytes with everything unprintable spelled out (\e, \r, \n, \\ and \xHH),
// for failure messages.
std::string visible(std::string_view bytes);

// What mdr prints for a fatal error: "\nMDR Error N: " and the message.
std::string errorText(int number, std::string_view message);

}  // namespace test_support
