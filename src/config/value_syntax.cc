/*
 * Turns the value part of a configuration line into tokens, paths and coloured cells, and stores
 * the layout, the two names and the two borders. The readers take a line and a position and treat
 * a line-end byte as the end of the text. The handlers return false for a key that is not theirs,
 * and change the settings only after the value has passed its checks; a bad value throws.
 */
#include "config/value_syntax.h"

#include "common/bytes.h"
#include "common/colour_code.h"
#include "common/fatal.h"

namespace mdr {

size_t copyToken(std::string_view line, size_t pos, char stop, std::string& token) {
  token.clear();
  for (; pos < line.size(); ++pos) {
    char c = line[pos];
    if (isLineEndByte(c) || c == stop) break;
    if (c != ' ' && c != '\t') token.push_back(c);
  }
  // Without a stop or line-end byte this is line.size(), which must not be indexed.
  return pos;
}

std::string readPath(std::string_view line, size_t pos) {
  // `pos` may be at most line.size(), since substr() throws beyond that.
  size_t end = pos;
  while (end < line.size() && !isLineEndByte(line[end])) ++end;
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (pos < end && isBlank(line[pos])) ++pos;
  while (end > pos && isBlank(line[end - 1])) --end;
  return std::string(line.substr(pos, end - pos));
}

size_t findQuote(std::string_view line, size_t pos) {
  return pos < line.size() ? line.find('"', pos) : std::string_view::npos;
}

QuotedText readQuotedString(std::string_view line, size_t openQuote, Attribute colour,
                            ColourReach reach) {
  QuotedText result;
  Attribute current = colour;
  size_t pos = openQuote + 1;
  for (;;) {
    char c = byteAt(line, pos);
    if (isLineEndByte(c)) {
      // The cells read so far stay in the result, so callers must test `closed` first.
      result.end = pos;
      return result;
    }
    if (c == '"') {
      result.closed = true;
      result.end = pos + 1;
      return result;
    }
    if (c == '@' && byteAt(line, pos + 1) != '@' && byteAt(line, pos + 1) != '"') {
      current = readColourCode(line, pos + 1);
      // Step over the code, but never past the end of the line.
      size_t codeLength = byteAt(line, pos + 1) == '\0' ? 1 : byteAt(line, pos + 2) == '\0' ? 2 : 3;
      // In `"ab@1` the "1" is the last byte, so the step is 2 and the loop then meets the end.
      pos += codeLength;
      continue;
    }
    if (c == '@') ++pos;  // "@@" and "@\"" stand for the second character
    result.cells.push_back({current, static_cast<uint8_t>(line[pos])});
    ++pos;
    // Reset after the cell is stored, so an escaped character uses up the code as well: "@1F@@c"
    // colours only the "@".
    if (reach == ColourReach::kNextCharacter) current = colour;
  }
}

bool handleNameOrLayout(Settings& settings, std::string_view key, std::string_view line,
                        size_t valuePos) {
  if (key == "CONFIG") {
    std::string part;
    copyToken(line, valuePos, '\0', part);
    // Several CONFIG lines add up: with 500 characters stored, 12 more fit and 13 throw, leaving
    // the layout as it was.
    if (settings.layout.size() + part.size() > kMaxLayoutLength)
      throw FatalError::badStringDefinition(std::string(withoutLineEnd(line)));
    settings.layout += part;
    return true;
  }
  CellString* name = key == "SYSOPNAME" ? &settings.sysopName
                     : key == "BBSNAME" ? &settings.bbsName
                                        : nullptr;
  if (name == nullptr) return false;
  std::string wholeLine(withoutLineEnd(line));
  size_t quote = findQuote(line, valuePos);
  if (quote == std::string_view::npos) throw FatalError::badStringDefinition(wholeLine);
  QuotedText text = readQuotedString(line, quote, kContextColour, ColourReach::kRestOfString);
  // Cells are counted, not bytes, so colour codes take none of the 39.
  if (!text.closed || text.cells.size() > kMaxNameCells)
    throw FatalError::badStringDefinition(wholeLine);
  *name = std::move(text.cells);
  return true;
}

bool handleBorder(Settings& settings, std::string_view key, std::string_view line,
                  size_t valuePos) {
  CellString* border;
  size_t length;
  Attribute colour;
  if (key == "OUTSIDE") {
    border = &settings.outside;
    length = 18;
    colour = settings.outsideColour;
  } else if (key == "INSIDE") {
    border = &settings.inside;
    length = 7;
    colour = settings.insideColour;
  } else {
    return false;
  }
  size_t quote = findQuote(line, valuePos);
  if (quote == std::string_view::npos) throw FatalError::borderNotQuoted(std::string(key));
  QuotedText text = readQuotedString(line, quote, colour, ColourReach::kNextCharacter);
  if (!text.closed) throw FatalError::borderNotQuoted(std::string(key));
  // The length must match exactly; "@0Cab" counts as two cells.
  if (text.cells.size() != length)
    throw FatalError::wrongLength(std::string(key), static_cast<uint16_t>(length));
  *border = std::move(text.cells);
  return true;
}

}  // namespace mdr
