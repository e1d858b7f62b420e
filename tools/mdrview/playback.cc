#include "playback.h"

#include "terminal_input.h"
#include "vterm_player.h"

namespace mdrview {

std::vector<Screen> playBulletin(const Bulletin& bulletin, int width, int height) {
  VtermPlayer player(width, height);
  std::vector<Screen> screens;
  screens.reserve(bulletin.pages.size());
  for (const std::string& page : bulletin.pages) {
    player.play(toTerminalInput(page));
    screens.push_back(player.screen());
  }
  return screens;
}

}  // namespace mdrview
