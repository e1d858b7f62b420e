// Shows pages in a terminal the way a board does: each on a cleared screen,
// then waits for Enter before the next.
#pragma once

#include <istream>
#include <ostream>
#include <vector>

#include "screen.h"
#include "text_writer.h"

namespace mdrview {

class Pager {
 public:
  Pager(std::ostream& out, std::istream& in, TextStyle style) : out_(out), in_(in), style_(style) {}

  // Waits for a line from `in` after each page; "q" stops early, and the end
  // of input shows the remaining pages without waiting.
  void run(const std::vector<Screen>& screens);

 private:
  void show(const Screen& screen);
  bool waitForEnter();

  std::ostream& out_;
  std::istream& in_;
  TextStyle style_;
};

}  // namespace mdrview
