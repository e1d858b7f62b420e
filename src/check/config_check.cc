/*
 * Reads the configuration through mdr's own readers and keeps a record beside them of the lines
 * that gave the settings, so that findings can point there. pieceRead() notes a line and the sizes
 * before it is applied; keyApplied() compares them with the sizes afterwards. The lineOf
 * functions, reportSettings() and checkHeightAndWidth() rely on these records and belong after
 * read(). reportError() words a FatalError as a finding, for this class and for BulletinCheck.
 */
#include "check/config_check.h"

#include <algorithm>
#include <cstdio>

#include "check/column_names.h"
#include "check/open_error.h"
#include "common/bytes.h"
#include "common/field_letters.h"
#include "config/config_reader.h"
#include "config/string_blocks.h"
#include "config/value_syntax.h"
#include "draw/borders.h"
#include "draw/caller_row.h"
#include "draw/page_writer.h"

namespace mdr {

namespace {

constexpr size_t kConfigBlock = 5120;  // the block mdr reads its configuration in
constexpr uint64_t kScreenWidth = 80;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The key of a key line as mdr matches it: before the "=", blanks and tabs
// dropped, in upper case.
std::string keyOf(std::string_view line) {
  std::string key;
  copyToken(line, 0, '=', key);
  return upperCase(key);
}

}  // namespace

// Drops what stands before the first ": " and joins the rest into one line: "a: b", a line break,
// three blanks and "c" become "b c". A message without ": " gives an empty string.
std::string mdrMessage(const FatalError& error) {
  std::string text = fatalMessage(error);
  size_t start = text.find(": ");
  text = start == std::string::npos ? std::string() : text.substr(start + 2);
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      line += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    // A line break and the blanks after it become one blank; at the end of the text they leave
    // none.
    if (i + 1 < text.size()) line += ' ';
  }
  return line;
}

namespace {

std::string hex(Attribute attribute) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", attribute);
  return text;
}

// Whether a text shows a character that cannot be read; cells of the
// context's colour take a colour that is tested on its own.
bool showsInvisible(const CellString& cells) {
  return std::any_of(cells.begin(), cells.end(), [](const Cell& cell) {
    return cell.character != ' ' && cell.attribute != kContextColour && isInvisible(cell.attribute);
  });
}

// The first invisible colour of such a text.
Attribute firstInvisible(const CellString& cells) {
  for (const Cell& cell : cells)
    if (cell.character != ' ' && cell.attribute != kContextColour && isInvisible(cell.attribute))
      return cell.attribute;
  // Callers ask only after showsInvisible() has said yes, so this return merely completes the
  // function.
  return kContextColour;
}

// Both cases of a letter share one of the slots 0 to 25, while customSlot() accepts lower case
// alone. These functions have the signature that lineOfEntry() takes, and give a negative slot for
// a character that has none.
int eventSlot(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}
int labelSlotOf(char letter) {
  return labelSlot(letter);
}
int customSlot(char letter) {
  return letter >= 'a' && letter <= 'z' ? letter - 'a' : -1;
}

}  // namespace

// Compares the foreground with its bright bit, the low four bits, to the three background bits.
// 0x44 is invisible, as 4 equals 4; 0x4C is readable, because the bright bit makes its foreground
// 12. The top bit is masked off and does not count.
bool isInvisible(Attribute attribute) {
  return attribute != kContextColour && (attribute & 0x0F) == ((attribute >> 4) & 0x07);
}

// Three bits pick each colour, so the index stays within the eight names. 0x1C reads "bright blue
// on red": 0x08 is the bright bit, 4 the foreground and 1 the background.
std::string colourName(Attribute attribute) {
  static constexpr const char* kNames[8] = {"black", "red",     "green", "yellow",
                                            "blue",  "magenta", "cyan",  "white"};
  std::string name = (attribute & 0x08) ? "bright " : "";
  name += kNames[attribute & 0x07];
  name += " on ";
  name += kNames[(attribute >> 4) & 0x07];
  if (attribute & kBlink) name += ", blinking";
  return name;
}

ConfigCheck::ConfigCheck(Settings& settings, TextStores& stores, Findings& findings)
    : settings_(settings), stores_(stores), findings_(findings) {}

void ConfigCheck::add(Severity severity, FindingCode code, std::optional<uint64_t> line,
                      std::string message) const {
  findings_.add({severity, code, settings_.configPath, line, std::move(message)});
}

// Error codes are negated for the message. This has to stay const, since BulletinCheck reports
// through a const reference.
void ConfigCheck::reportError(const FatalError& error, std::optional<uint64_t> line,
                              const std::string& explanation) const {
  std::string message = "mdr stops with error " + std::to_string(-error.code()) + " (exit status " +
                        std::to_string(exitStatusFor(error.code())) + "): " + mdrMessage(error);
  if (!explanation.empty()) message += " " + explanation;
  add(Severity::kError, FindingCode::kMdrError, line, std::move(message));
}

// Returns false once an error has been reported. Settings and stores may then be filled in part,
// up to the line that failed.
bool ConfigCheck::read(FileSystem& files) {
  LineReader config(kConfigBlock);
  if (!config.open(files, settings_.configPath)) {
    reportError(FatalError::cannotOpenConfig(settings_.configPath), std::nullopt,
                "The file does not open: " + openErrorText(config.openError()) + ".");
    return false;
  }
  try {
    // The key section ends by handing over the first block's header line; without one there are no
    // blocks to read.
    if (std::optional<std::string> header = readKeySection(config, settings_, this))
      readStringBlocks(config, std::move(*header), stores_, this);
  } catch (const FatalError& error) {
    // After a failed read, an error from the parser may come only from the text being cut short.
    // It is dropped here, and the failed read is reported below instead.
    if (!config.failed()) {
      // A line number of 0 means that no line has been counted yet, so the finding names none.
      reportError(error, lines_.line() > 0 ? std::optional(lines_.line()) : std::nullopt,
                  explanationOf(error));
      return false;
    }
  }
  if (config.failed()) {
    reportError(FatalError::cannotOpenConfig(settings_.configPath), std::nullopt,
                "A read of the file failed.");
    return false;
  }
  return true;
}

// Works from what pieceRead() stored about the last line, the one being read when the error was
// thrown. Several sentences may apply and are joined in this order.
std::string ConfigCheck::explanationOf(const FatalError& error) const {
  const std::string_view text = withoutLineEnd(lastText_);
  const ErrorCode code = error.code();
  const bool keyLine = !inBlocks_ && !isSkippedLine(lastText_) && !isBlockLine(lastText_);
  const size_t firstShown = text.find_first_not_of(" \t");
  const size_t equals = text.find('=');
  std::vector<std::string> sentences;
  if (keyLine && equals != std::string_view::npos && !keyOf(text).empty())
    sentences.push_back("The line's key is " + keyOf(text) + ".");
  // Block names are kept as their first six characters, so the two longer ones are written out
  // again for the reader.
  if (inBlocks_ && !isBlockLine(lastText_))
    sentences.push_back("The line is in the " +
                        std::string(block_ == "$IGNOR"   ? "$IGNORE"
                                    : block_ == "$CUSTO" ? "$CUSTOM"
                                                         : block_) +
                        " block.");
  // Only one cause of this chain is given, and the order matters: a comment behind a byte-order
  // mark has no "=" either, but the mark is what has to be named.
  if (lastCounted_.line == 1 && lastPiece_.starts_with(kByteOrderMark) &&
      (code == kBadLabelDefinition || code == kUnknownKey)) {
    sentences.push_back(
        "The file begins with a byte-order mark (the bytes EF BB BF), which an editor wrote "
        "and mdr reads as part of the first line: save the file without it.");
  } else if (code == kBadLabelDefinition && firstShown == std::string_view::npos) {
    sentences.push_back(
        "The line holds only blanks: only an empty line is passed over, so remove the blanks "
        "or begin the line with \"#\".");
  } else if ((code == kBadLabelDefinition || code == kUnknownKey) &&
             firstShown != std::string_view::npos && text[firstShown] == '#' && firstShown > 0) {
    sentences.push_back("A comment must begin in the first column.");
  } else if (code == kBadLabelDefinition && keyLine && equals == std::string_view::npos) {
    sentences.push_back("The line has no \"=\" between a key and its value.");
  }
  if (lastCounted_.continues)
    sentences.push_back("Line " + std::to_string(lastCounted_.line) +
                        " is longer than 254 bytes, and mdr reads this piece of it as a line of "
                        "its own.");
  // This may hold beside a cause given above, so it stands outside the chain.
  if ((code == kNotASwitchValue || code == kUnknownKey || code == kBadColourCode) &&
      equals != std::string_view::npos && text.find('#', equals) != std::string_view::npos)
    sentences.push_back(
        "A \"#\" after the \"=\" starts no comment: the rest of the line is the value.");
  if (code == kUnknownBlock)
    sentences.push_back(
        "A line that begins with \"$\" always starts a block, and only $LEVEL, $SPEED, $EVENT, "
        "$LABEL, $IGNORE and $CUSTOM, in capitals, are blocks.");
  // The last line read tells the two cases apart: a block had begun before any layout was found,
  // or the file ended without one.
  if (code == kNoLayout)
    sentences.push_back(inBlocks_ || isBlockLine(lastText_)
                            ? "CONFIG must stand above the first block."
                            : "The file has no CONFIG line.");
  if (code == kMultipleLogNames)
    sentences.push_back("Put MULTINODE = YES above the second LOGNAME line.");
  if ((code == kRatingMissingLetter || code == kUnknownKey || code == kNotASwitchValue) &&
      error.number() != lastCounted_.line)
    sentences.push_back("mdr counts each 254-byte piece of a long line as a line: its line " +
                        std::to_string(error.number()) + " is line " +
                        std::to_string(lastCounted_.line) + " here.");
  std::string explanation;
  for (const std::string& sentence : sentences)
    explanation += (explanation.empty() ? "" : " ") + sentence;
  return explanation;
}

void ConfigCheck::pieceRead(const LineReader& file, std::string_view line) {
  lastCounted_ = lines_.count(file);
  lastPiece_.assign(file.lastPiece());
  lastText_.assign(line);
  // These sizes must be taken before the line is applied: keyApplied() learns from them what the
  // line added.
  layoutBefore_ = settings_.layout.size();
  logsBefore_ = settings_.logPaths.size();
  if (lastCounted_.continues && !lastCounted_.again)
    add(Severity::kNote, FindingCode::kLongLine, lastCounted_.line,
        "the line is longer than 254 bytes: mdr reads it in pieces of 254 bytes, each as a "
        "line of its own");
  if (isBlockLine(line)) {
    inBlocks_ = true;
    // Six characters tell the blocks apart, so lookups must use "$IGNOR" and "$CUSTO". A shorter
    // line is taken whole, without its line end.
    block_ = std::string(withoutLineEnd(line.substr(0, std::min<size_t>(6, line.size()))));
    ++blocksBegun_;
    // Blocks are numbered as they begin, and the latest number is kept for each name. When a block
    // is repeated, entriesOf() thus finds only the entries of its last occurrence.
    lastBlock_[block_] = blocksBegun_;
  } else if (inBlocks_ && !isSkippedLine(line)) {
    // Skipped lines are left out, so that an entry's position matches that of its text in the
    // numbered tables.
    blockEntries_.push_back({block_, blocksBegun_, lastCounted_.line, std::string(line)});
  }
}

void ConfigCheck::keyApplied(std::string_view line) {
  const std::string key = keyOf(line);
  // A repeated key overwrites the number, so the last line that gave it is the one named.
  keyLines_[key] = lastCounted_.line;
  if (key == "CONFIG") {
    // Records the half-open range of the layout that this line added; several CONFIG lines make
    // adjoining ranges.
    layoutParts_.push_back({lastCounted_.line, layoutBefore_, settings_.layout.size()});
  } else if (key == "LOGNAME") {
    if (settings_.logPaths.size() > logsBefore_) {
      // The log just added is the last in the list, and its index is the node that lineOfLog() is
      // asked for.
      logLines_[settings_.logPaths.size() - 1] = lastCounted_.line;
    } else {
      add(Severity::kWarning, FindingCode::kLognameIgnored, lastCounted_.line,
          "this LOGNAME is not used: with /LOG= on the command line and MULTINODE NO here, the "
          "/LOG= log is the only one (MULTINODE = YES above this line adds it after that log)");
    }
  }
}

// Keys are stored as keyOf() makes them, so the name must be given in upper case. There is no line
// for a key that the file does not set.
std::optional<uint64_t> ConfigCheck::lineOfKey(std::string_view key) const {
  auto at = keyLines_.find(key);
  return at == keyLines_.end() ? std::nullopt : std::optional(at->second);
}

// Finds the CONFIG line whose range holds the position. With lines of 40 and 25 characters the
// ranges are 0 to 39 and 40 to 64, so position 50 belongs to the second line, and 65 falls back to
// it as well.
std::optional<uint64_t> ConfigCheck::lineOfLayout(size_t position) const {
  for (const LayoutPart& part : layoutParts_)
    if (position >= part.begin && position < part.end) return part.line;
  // Past the end: the last part, where the layout ends.
  if (!layoutParts_.empty()) return layoutParts_.back().line;
  return std::nullopt;
}

// A log that no LOGNAME line added, such as the one from /LOG=, has no line.
std::optional<uint64_t> ConfigCheck::lineOfLog(size_t node) const {
  auto at = logLines_.find(node);
  return at == logLines_.end() ? std::nullopt : std::optional(at->second);
}

// The block is named by its six-character form. The pointers lead into blockEntries_, so use them
// only while it stays unchanged.
std::vector<const ConfigCheck::BlockEntry*> ConfigCheck::entriesOf(std::string_view block) const {
  std::vector<const BlockEntry*> entries;
  auto last = lastBlock_.find(block);
  if (last == lastBlock_.end()) return entries;
  for (const BlockEntry& entry : blockEntries_)
    if (entry.blockNumber == last->second) entries.push_back(&entry);
  return entries;
}

std::optional<uint64_t> ConfigCheck::lineOfEntry(std::string_view block, int slot,
                                                 int (*slotOf)(char)) const {
  std::optional<uint64_t> line;
  // Goes through all the entries without stopping, so of several for one slot the last is named.
  // Only the first character of the key counts, and its case is kept, because customSlot() tells
  // the cases apart.
  for (const BlockEntry* entry : entriesOf(block)) {
    std::string key;
    copyToken(entry->text, 0, '=', key);
    if (!key.empty() && slotOf(key.front()) == slot) line = entry->line;
  }
  return line;
}

std::optional<uint64_t> ConfigCheck::lineOfLabel(int slot) const {
  return lineOfEntry("$LABEL", slot, labelSlotOf);
}

// Reports what is legal for mdr but may surprise the board's owner. The layout, the table's width
// and the frame must come from the settings that read() filled.
void ConfigCheck::reportSettings(const ColumnLayout& layout, uint16_t tableWidth,
                                 const PageFrame& frame) {
  if (tableWidth > kScreenWidth)
    add(Severity::kWarning, FindingCode::kTableTooWide, lineOfLayout(0),
        "the table is " + std::to_string(tableWidth) +
            " characters wide: on a caller's screen of 80 columns every line of it wraps");
  if (!settings_.callDate)
    add(Severity::kNote, FindingCode::kCallDateOff, lineOfKey("CALLDATE"),
        std::string("CALLDATE is NO: the bulletin lists ") +
            (settings_.callCount > 0 ? "the last " + std::to_string(settings_.callCount) + " calls"
                                     : "every call") +
            " of the logs that passes the other tests, not only today's");
  if (frame.titleShown()) {
    auto characters = [](const CellString& cells) {
      std::string text;
      for (const Cell& cell : cells) text += static_cast<char>(cell.character);
      return text;
    };
    // The title is put together here once more so that the notes can show how it reads with a name
    // missing; with both empty, each key gets its note.
    const std::string title = "Today's Callers to " + characters(settings_.bbsName) + ", SysOp - " +
                              characters(settings_.sysopName) + ".";
    for (auto [key, name] :
         {std::pair{"BBSNAME", &settings_.bbsName}, std::pair{"SYSOPNAME", &settings_.sysopName}}) {
      if (name->empty())
        add(Severity::kNote, FindingCode::kTitlePartEmpty, lineOfKey(key),
            std::string(key) + " is empty: the title line reads " + quoted(title));
    }
  } else if (!settings_.bbsName.empty() || !settings_.sysopName.empty()) {
    // Names the line of the first of the two that is set. With neither set, no name is lost and no
    // note is due.
    add(Severity::kNote, FindingCode::kTitleNotShown,
        lineOfKey(settings_.bbsName.empty() ? "SYSOPNAME" : "BBSNAME"),
        "the pages have no title line, so BBSNAME and SYSOPNAME are not shown: a table " +
            std::to_string(tableWidth) + " characters wide is too narrow for it");
  }
  reportInvisibleColours(layout, frame);
}

// Checks a colour only where it is drawn: a key whose row is switched off, or a column of width 0,
// gives no warning.
void ConfigCheck::reportInvisibleColours(const ColumnLayout& layout, const PageFrame& frame) {
  auto warn = [&](std::optional<uint64_t> line, const std::string& what, Attribute colour) {
    add(Severity::kWarning, FindingCode::kInvisibleColour, line,
        what + " in " + hex(colour) + ", " + colourName(colour) + ": it cannot be read");
  };
  auto key = [&](const char* name, int colour, bool used, const char* what) {
    // A negative colour is ruled out before the cast, which would turn it into some attribute.
    if (used && colour >= 0 && isInvisible(static_cast<Attribute>(colour)))
      warn(lineOfKey(name), std::string(name) + " draws " + what, static_cast<Attribute>(colour));
  };
  const auto& fields = layout.fields();
  const bool lastFileShown = std::any_of(fields.begin(), fields.end(), [](const ColumnField& f) {
    return fieldLetter(f.letter).row == RowText::kLastFile;
  });
  key("HEADERC", settings_.headerColour, frame.titleShown(), "the title line");
  key("FOOTERC", settings_.footerColour, true, "the prompt under each page");
  key("LABELC", settings_.labelColour, settings_.labels, "the labels row");
  key("TOTALC", settings_.totalColour, settings_.totals, "the totals row");
  key("LASTULC", settings_.lastUploadColour, lastFileShown, "the last file after an upload");

  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    Attribute colour;
    try {
      colour = layout.colourOf(field);
    } catch (const FatalError&) {
      continue;  // mdr's error, told where the first row is drawn
    }
    const FieldLetter& letter = fieldLetter(field.letter);
    if (field.width > 0 && isInvisible(colour))
      warn(lineOfLayout(field.colourPosition), "the layout draws " + columnName(field, i), colour);
    // A zero takes ZEROC only in a count column without a $CUSTOM text to show instead, and only
    // when the key has a colour. The colour tested is the one combined with the column's own, so
    // the same ZEROC can be readable in one column and not in another.
    if (field.width > 0 && letter.count && settings_.zeroColour >= 0 &&
        displayedCounter(stores_, letter) == nullptr) {
      Attribute zero = zeroCountColour(colour, settings_.zeroColour);
      if (isInvisible(zero))
        warn(lineOfKey("ZEROC"), "ZEROC draws a count of 0 in " + columnName(field, i), zero);
    }
  }

  for (auto [name, colourKey, cells] : {std::tuple{"OUTSIDE", "OUTSIDEC", &settings_.outside},
                                        std::tuple{"INSIDE", "INSIDEC", &settings_.inside}}) {
    if (!showsInvisible(*cells)) continue;
    std::optional<uint64_t> line = lineOfKey(name);
    // If the characters of the border were not set in the file, the line of its colour key is
    // named instead.
    warn(line ? line : lineOfKey(colourKey), std::string("the border ") + name + " has characters",
         firstInvisible(*cells));
  }
  for (auto [name, cells] :
       {std::pair{"BBSNAME", &settings_.bbsName}, std::pair{"SYSOPNAME", &settings_.sysopName}})
    if (frame.titleShown() && showsInvisible(*cells))
      warn(lineOfKey(name), std::string(name) + " has characters", firstInvisible(*cells));

  // The block texts, each at the line that gave it.
  auto numbered = [&](const char* block, const NumberedTexts& table) {
    std::vector<const BlockEntry*> entries = entriesOf(block);
    // The i-th entry of the block's last occurrence is taken as the source of the i-th text. Both
    // lengths bound the loop, so a difference between them cannot lead past either end.
    for (size_t i = 0; i < table.entries.size() && i < entries.size(); ++i)
      if (showsInvisible(table.entries[i].text))
        warn(entries[i]->line, std::string("the ") + block + " text has characters",
             firstInvisible(table.entries[i].text));
  };
  numbered("$LEVEL", stores_.levels);
  numbered("$SPEED", stores_.speeds);
  auto lettered = [&](const char* block, const LetteredTexts& table, int (*slotOf)(char)) {
    // Empty slots give a null pointer and are passed over; the slot number leads back to the line
    // through slotOf.
    for (size_t slot = 0; slot < table.slots.size(); ++slot)
      if (const CellString* text = table.at(slot); text != nullptr && showsInvisible(*text))
        warn(lineOfEntry(block, static_cast<int>(slot), slotOf),
             std::string("the ") + block + " text has characters", firstInvisible(*text));
  };
  lettered("$EVENT", stores_.events, eventSlot);
  // The labels serve the labels row, and the heading label names the totals row as well, so either
  // row is enough to check them.
  if (settings_.labels || settings_.totals) lettered("$LABEL", stores_.labels, labelSlotOf);
  for (size_t k = 0; k < stores_.custom.size(); ++k) {
    const CustomCounter& counter = stores_.custom[k];
    // A counter has one text for a count and one for zero, either of which may be absent. Both are
    // traced through the same slot and so name the same line.
    for (const auto* text : {&counter.shownWhenCounted, &counter.shownWhenZero})
      if (text->has_value() && showsInvisible(**text))
        warn(lineOfEntry("$CUSTO", static_cast<int>(k), customSlot),
             "the $CUSTOM text has characters", firstInvisible(**text));
  }
}

// Height comes before width, and the first error ends the check, so at most one of the two is
// reported. False means that an error was added.
bool ConfigCheck::checkHeightAndWidth(const ColumnLayout& layout) {
  if (settings_.height < PageWriter::kLeastHeight) {
    reportError(FatalError::heightTooSmall(settings_.height), lineOfKey("HEIGHT"));
    return false;
  }
  // The width is kept in 64 bits until it has been checked; widths from 17 to 255 pass, both ends
  // included.
  uint64_t width = layout.totalWidth();
  if (width < 17 || width > 255) {
    // Held to 65535 before the cast to 16 bits: a width of 65556 would otherwise wrap to 20 and be
    // reported as a width that is allowed.
    reportError(FatalError::badTableWidth(static_cast<uint16_t>(width > 65535 ? 65535 : width)),
                lineOfLayout(0),
                "The width counts both edges, every column with its blanks and "
                "a separator between each two.");
    return false;
  }
  return true;
}

}  // namespace mdr
