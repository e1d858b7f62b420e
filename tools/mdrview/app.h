// mdrview from its command line to its exit status, with the streams passed
// in so that tests can run it whole.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace mdrview {

struct Console {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool outIsTerminal = false;
};

// 0 when done, 1 when a file could not be read or written, 2 for a bad command line.
int runMdrview(const std::vector<std::string>& arguments, Console& console);

}  // namespace mdrview
