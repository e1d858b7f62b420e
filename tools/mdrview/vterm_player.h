// Plays terminal input into a libvterm screen of a fixed size and reads the
// screen back as cells, so that cursor movement, erasing and scrolling come
// out as a real terminal would show them.
#pragma once

#include <memory>
#include <string_view>

#include "screen.h"

struct VTerm;
struct VTermScreen;

namespace mdrview {

class VtermPlayer {
 public:
  // A blank screen of `width` columns and `height` lines, cursor at the top left.
  VtermPlayer(int width, int height);

  // Feeds UTF-8 terminal input; the screen keeps what earlier input drew.
  // "ESC [ s" and "ESC [ u" save and restore the cursor position only, as on
  // a PC (libvterm would take the first for setting margins).
  void play(std::string_view input);

  // The screen as it stands now.
  Screen screen() const;

 private:
  struct Free {
    void operator()(VTerm* terminal) const;
  };

  void write(std::string_view input);

  int width_;
  int height_;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  std::unique_ptr<VTerm, Free> terminal_;
  VTermScreen* screen_;  // owned by terminal_
};

}  // namespace mdrview
