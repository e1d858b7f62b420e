// Plays a whole bulletin page by page on one screen, as a caller's terminal
// would, and keeps a copy of the screen at each page's end. Later pages may
// draw only what changed, so every page builds on the screen before it.
#pragma once

#include <vector>

#include "bulletin.h"
#include "screen.h"

namespace mdrview {

std::vector<Screen> playBulletin(const Bulletin& bulletin, int width, int height);

}  // namespace mdrview
