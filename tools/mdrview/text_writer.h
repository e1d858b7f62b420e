// A screen as UTF-8 text for a modern terminal, with its colours as SGR
// escapes or without any escapes at all.
#pragma once

#include <string>

#include "palette.h"
#include "screen.h"

namespace mdrview {

struct TextStyle {
  bool colours = true;
  BlinkStyle blink = BlinkStyle::kBlink;
};

// Every line of `screen`, each ending with "\n". Blanks on the default black
// are left off at a line's end; coloured lines end with a reset so that no
// colour runs on past them.
std::string screenToText(const Screen& screen, const TextStyle& style);

// The SGR escape that selects `colours` from scratch, e.g. "\e[0;5;44;93m".
std::string sgrFor(const ShownColours& colours);

}  // namespace mdrview
