// mdrview's command line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "palette.h"

namespace mdrview {

struct Options {
  bool help = false;
  bool version = false;
  bool all = false;    // every page at once, without waiting for Enter
  bool plain = false;  // terminal text without colour escapes
  std::optional<int> width;
  std::optional<int> height;
  std::optional<std::string> htmlOut;
  std::optional<std::string> pngOut;
  std::string title = "Today's callers";
  BlinkStyle blink = BlinkStyle::kBlink;
  int scale = 1;
  std::string file;
};

// A command line that cannot be followed; its message names what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `arguments` without the program name. Throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

// The one-line synopsis, ending with "\n".
std::string usageLine();
// The text for --help.
std::string helpText();

}  // namespace mdrview
