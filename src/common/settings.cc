/*
 * Treats an empty string or list as unset and gives it a default. Call it once the colours are
 * settled, because the border strings are built here with insideColour and outsideColour as they
 * stand.
 */
#include "common/settings.h"

namespace mdr {

void fillDefaults(Settings& settings) {
  if (settings.logPaths.empty()) settings.logPaths.push_back("system.log");
  if (settings.ansiPath.empty()) settings.ansiPath = "mdr.ans";
  if (settings.asciiPath.empty()) settings.asciiPath = "mdr.asc";
  if (settings.rating.empty()) settings.rating = kDefaultRating;
  if (settings.inside.empty())
    settings.inside = toCellString("\xC4\xC5\xC4\xC5\xB3\xB3\xB3", settings.insideColour);
  if (settings.outside.empty())
    settings.outside =
        toCellString("\xC9\xCD\xD1\xBB\xC8\xCD\xCF\xBC\xBA\xC7\xBA\xC7\xBA\xBA\xB6\xBA\xB6\xBA",
                     settings.outsideColour);
}

}  // namespace mdr
