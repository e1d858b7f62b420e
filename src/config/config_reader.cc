/*
 * Feeds the key section of a configuration file, piece by piece, into the settings. Each key line
 * is split at its equals sign and offered first to the handlers for names, layout and borders,
 * next to the keys matched here, then to the colour keys and last to the switches, where a key
 * that nobody took is reported as unknown. Lines take effect in file order, and some depend on
 * what was set before them: LOGNAME looks at MULTINODE, and the output keys look at the path the
 * command line left.
 */
#include "config/config_reader.h"

#include <array>

#include "common/bytes.h"
#include "common/decimal.h"
#include "common/fatal.h"
#include "config/value_syntax.h"

namespace mdr {

namespace {

// Reads the value to its end with blanks dropped, so "2 5" becomes "25".
std::string tokenOf(std::string_view value) {
  std::string token;
  copyToken(value, 0, '\0', token);
  return token;
}

void applyLogName(Settings& settings, std::string_view value) {
  // Counted before the new log goes in, with a log from the command line included, so a full list
  // is not extended.
  if (settings.logPaths.size() >= kMaxLogs) throw FatalError::tooManyLogs();
  settings.logPaths.push_back(readPath(value, 0));
  // MULTINODE helps only if its line stands above the second LOGNAME, since the check runs at each
  // LOGNAME.
  if (!settings.multiNode && settings.logPaths.size() > 1) {
    // With /LOG= the command line's log stays the only one.
    if (!settings.logOnCommandLine) throw FatalError::multipleLogNames();
    // The newest entry is dropped and the command line's, which is first, remains.
    settings.logPaths.resize(1);
  }
}

// MDRANSI and MDRASCII fill their path only when the command line left it empty;
// NONE switches the bulletin off, whichever of the two set the path.
void applyOutputPath(std::string& path, bool& enabled, std::string_view value) {
  if (path.empty()) path = readPath(value, 0);
  if (upperCase(path) == "NONE") enabled = false;
}

// All 13 letters present in a text of 13 characters means each occurs exactly once. ABCDEFGHIJKLMA
// passes the first test and fails on length, with 14.
void applyRating(Settings& settings, std::string_view upperValue, uint16_t lineNumber) {
  std::string rating = tokenOf(upperValue);
  for (char letter = 'A'; letter <= 'M'; ++letter)
    if (rating.find(letter) == std::string::npos) throw FatalError::ratingMissingLetter(lineNumber);
  if (rating.size() != 13) throw FatalError::wrongLength("RATING", 13);
  settings.rating = rating;
}

bool applyColourKey(Settings& settings, std::string_view key, std::string_view upperValue) {
  Attribute* byteColour = key == "OUTSIDEC"  ? &settings.outsideColour
                          : key == "INSIDEC" ? &settings.insideColour
                          : key == "HEADERC" ? &settings.headerColour
                          : key == "FOOTERC" ? &settings.footerColour
                          : key == "LABELC"  ? &settings.labelColour
                                             : nullptr;
  int16_t* optionalColour = key == "LASTULC"  ? &settings.lastUploadColour
                            : key == "ZEROC"  ? &settings.zeroColour
                            : key == "TOTALC" ? &settings.totalColour
                                              : nullptr;
  // Left before the value is read, so that a switch such as FANCY = YES is not judged as a colour.
  if (byteColour == nullptr && optionalColour == nullptr) return false;
  Attribute colour = readColourCode(tokenOf(upperValue), 0);
  if (byteColour != nullptr) *byteColour = colour;
  if (optionalColour != nullptr) *optionalColour = colour;
  return true;
}

void applySwitch(Settings& settings, std::string_view key, std::string_view upperValue,
                 uint16_t lineNumber) {
  std::string value = tokenOf(upperValue);
  // A value that is neither is kept as -1 instead of raising an error here, because the key may
  // turn out to be unknown, and that is then the error to report.
  int state = (value == "YES" || value == "TRUE")   ? 1
              : (value == "NO" || value == "FALSE") ? 0
                                                    : -1;
  const std::array<std::pair<std::string_view, bool*>, 10> switches = {{
      {"CALLDATE", &settings.callDate},
      {"LOCAL", &settings.local},
      {"LABELS", &settings.labels},
      {"TOTALS", &settings.totals},
      {"FANCY", &settings.fancy},
      {"BLANKLOG", &settings.blankLog},
      {"IGNOREQWK", &settings.ignoreQwk},
      {"ANSICR", &settings.ansiCr},
      {"ASCIICR", &settings.asciiCr},
      {"MULTINODE", &settings.multiNode},
  }};
  for (const auto& [name, target] : switches) {
    if (key != name) continue;
    if (state < 0) throw FatalError::notASwitchValue(lineNumber);
    *target = state == 1;
    return;
  }
  throw FatalError::unknownKey(std::string(key), lineNumber);
}

}  // namespace

void applyKeyLine(Settings& settings, std::string_view line, uint16_t lineNumber) {
  std::string key;
  size_t equals = copyToken(line, 0, '=', key);
  if (byteAt(line, equals) != '=')
    throw FatalError::badLabelDefinition(std::string(withoutLineEnd(line)));
  key = upperCase(key);
  size_t valuePos = equals + 1;
  // The handlers get the line in its own case, since border texts are kept as typed.
  if (handleNameOrLayout(settings, key, line, valuePos)) return;
  if (handleBorder(settings, key, line, valuePos)) return;

  // Paths keep their case and their blanks; every other value is read in
  // upper case.
  std::string_view value = line.substr(valuePos);
  std::string upperValue = upperCase(value);
  if (key == "LOGNAME") {
    applyLogName(settings, value);
  } else if (key == "_BUFFER") {
    settings.bufferSize = static_cast<uint16_t>(readDecimal(tokenOf(upperValue)).value);
  } else if (key == "CALLCOUNT") {
    // Only the low 16 bits stay: 70000 is stored as 4464.
    settings.callCount = static_cast<uint16_t>(readDecimal(tokenOf(upperValue)).value);
  } else if (key == "SECURITY") {
    settings.security = static_cast<int16_t>(readDecimal(tokenOf(upperValue)).value);
  } else if (key == "HEIGHT") {
    // Kept for compatibility: the number keeps its low 16 bits, so 40000 reads as -25536.
    settings.height = static_cast<int16_t>(readDecimal(tokenOf(upperValue)).value);
  } else if (key == "MDRANSI") {
    applyOutputPath(settings.ansiPath, settings.ansiEnabled, value);
  } else if (key == "MDRASCII") {
    applyOutputPath(settings.asciiPath, settings.asciiEnabled, value);
  } else if (key == "RATING") {
    applyRating(settings, upperValue, lineNumber);
  } else if (!applyColourKey(settings, key, upperValue)) {
    applySwitch(settings, key, upperValue, lineNumber);
  }
}

std::optional<std::string> readKeySection(LineReader& file, Settings& settings,
                                          ConfigObserver* observer) {
  uint16_t lineNumber = 0;  // every line counts, skipped ones and pieces included
  std::string_view line;
  while (file.next(line)) {
    ++lineNumber;
    if (observer != nullptr) observer->pieceRead(file, line);
    if (isSkippedLine(line)) continue;
    if (isBlockLine(line)) {
      // Checked at the first block as well as at the end, since a CONFIG line further down would
      // no longer be read as a key.
      if (settings.layout.empty()) throw FatalError::noLayout();
      return std::string(line);
    }
    applyKeyLine(settings, line, lineNumber);
    // Reached only when the line raised no error.
    if (observer != nullptr) observer->keyApplied(line);
  }
  if (settings.layout.empty()) throw FatalError::noLayout();
  return std::nullopt;
}

}  // namespace mdr
