#include "pager.h"

#include <string>

namespace mdrview {

void Pager::show(const Screen& screen) {
  std::string text = screenToText(screen, style_);
  // No line end after the last line: on a terminal as tall as the page it would scroll.
  if (!text.empty()) text.pop_back();
  out_ << "\x1b[0m\x1b[H\x1b[2J" << text << "\x1b[" << screen.cursorRow + 1 << ';'
       << screen.cursorColumn + 1 << 'H' << std::flush;
}

bool Pager::waitForEnter() {
  std::string line;
  if (!std::getline(in_, line)) return true;
  return line != "q" && line != "Q";
}

void Pager::run(const std::vector<Screen>& screens) {
  bool waiting = true;
  for (const Screen& screen : screens) {
    show(screen);
    if (!waiting) continue;
    if (!in_.good()) {
      waiting = false;
      continue;
    }
    if (!waitForEnter()) break;
  }
  out_ << "\x1b[0m\n" << std::flush;
}

}  // namespace mdrview
