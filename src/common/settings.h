// Everything the command line and the configuration file can set, with its
// starting value. A run owns one Settings; readers fill it, everyone else reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/cell.h"

namespace mdr {

inline constexpr size_t kMaxLogs = 16;

struct Settings {
  // Paths keep their case; a path of any length is kept whole.
  std::string configPath;
  std::vector<std::string> logPaths;  // LOGNAME, up to kMaxLogs, in node order
  bool logOnCommandLine = false;      // /LOG= given: LOGNAME lines only add nodes after it
  std::string ansiPath;               // MDRANSI
  std::string asciiPath;              // MDRASCII
  bool ansiEnabled = true;            // cleared by the path NONE
  bool asciiEnabled = true;

  uint16_t bufferSize = 5120;  // _BUFFER
  uint16_t callCount = 0;      // CALLCOUNT: show the last N qualifying calls; 0 all
  int16_t security = 32767;    // SECURITY: higher levels are left out
  int16_t height = 24;         // HEIGHT: lines a page

  std::string rating;  // RATING: precedence of outcome letters, weakest first

  Attribute outsideColour = 0x04;  // OUTSIDEC
  Attribute insideColour = 0x04;   // INSIDEC
  Attribute headerColour = 0x4E;   // HEADERC
  Attribute footerColour = 0x4E;   // FOOTERC
  Attribute labelColour = 0x0F;    // LABELC
  int16_t totalColour = -1;        // TOTALC, -1 unset
  int16_t lastUploadColour = -1;   // LASTULC, -1 unset
  int16_t zeroColour = -1;         // ZEROC, -1 unset

  std::string layout;    // CONFIG, the column layout string
  CellString sysopName;  // SYSOPNAME
  CellString bbsName;    // BBSNAME
  CellString outside;    // OUTSIDE, 18 cells once set; empty until then
  CellString inside;     // INSIDE, 7 cells once set; empty until then

  bool callDate = false;   // CALLDATE: only today's calls
  bool local = false;      // LOCAL: show calls made at the board itself
  bool labels = false;     // LABELS
  bool totals = false;     // TOTALS
  bool fancy = true;       // FANCY: later pages repainted in place
  bool blankLog = false;   // BLANKLOG: empty bulletin when no log opens
  bool ignoreQwk = false;  // IGNOREQWK: mail packets are not transfers
  bool ansiCr = true;      // ANSICR
  bool asciiCr = true;     // ASCIICR
  bool multiNode = false;  // MULTINODE
};

// Fills in what the configuration file left unset: the log, the bulletin
// paths, RATING and the two border strings in their colours of the moment.
void fillDefaults(Settings& settings);

inline constexpr const char* kDefaultRating = "BLAMCDJIHFGEK";

}  // namespace mdr
