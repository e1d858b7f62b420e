/*
 * Turns the lines of a log into caller records, one call for each readCall that returns true.
 * readCall looks for a header, takeHeader fills in what it says, and readCallBody applies the body
 * lines until the call is logged off, re-enters, meets another header or runs into the log's end.
 * The scanning helpers write a date, time, rate or level only when they find one, so that what the
 * record held before stays otherwise. The reading methods are const: progress is kept in the
 * LineReader and the record, not in the parser.
 */
#include "log/log_parser.h"

#include <algorithm>
#include <bit>

#include "common/bytes.h"
#include "common/decimal.h"

namespace mdr {

namespace {

constexpr size_t kNameOffset = 17;  // a header's name starts at its 18th character
constexpr size_t kRateOffset = 11;  // past " online at" and one more character
constexpr size_t kLevelOffset = 8;  // past "level =" and one more
constexpr size_t kAliasOffset = 8;  // past "Alias :" and one more
// Counted from the start of the matched text: "Download-Z C:\A.ZIP" has its path at 11, and an
// upload line needs extra blanks to reach the same place, as in "Upload-Z   C:\B.QWK".
constexpr size_t kPathOffset = 11;  // where a transfer's DOS path starts

// The text of `line` from `offset` to its line end; empty past the end.
std::string_view textFrom(std::string_view line, size_t offset) {
  return offset <= line.size() ? upToLineEnd(line.substr(offset)) : std::string_view();
}

size_t skipScanSpace(std::string_view line, size_t pos) {
  while (pos < line.size() && isScanSpace(line[pos])) ++pos;
  return pos;
}

// The year of a header's year number, tested as read, before it is cut to
// 16 bits. A four-digit year stays as written. Below that, 50 and below are
// this century and the rest count from 1900, which also reads the years since
// 1900 of software that writes 2026 as 126.
uint16_t yearOf(uint32_t number) {
  if (number >= 1000) return static_cast<uint16_t>(number);
  return static_cast<uint16_t>(number <= 50 ? number + 2000 : number + 1900);
}

}  // namespace

unsigned monthNumber(std::string_view name) {
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (name.size() != 3) return 0;
  for (unsigned i = 0; i < 12; ++i)
    if (name[0] == kMonths[3 * i] && name[1] == kMonths[3 * i + 1] && name[2] == kMonths[3 * i + 2])
      return i + 1;
  return 0;
}

namespace {

bool isDigit(char c) {
  // A character below '0' wraps round to a large unsigned value ('/' becomes 255), so one
  // comparison tests both ends of the range.
  return static_cast<unsigned char>(c - '0') <= 9;
}
unsigned twoDigits(const char* at) {
  return static_cast<unsigned>((at[0] - '0') * 10 + at[1] - '0');
}

}  // namespace

// Tests for "22-Dec-26 09:01" and one more character that is no digit, the form whose fields can
// be picked at fixed offsets. A line that differs, such as one with a year of three or four digits
// or a third digit in the minutes, goes to the full scans, which must give the same values for a
// line of this form. The month's characters are tested for blanks only.
bool hasStandardStart(std::string_view line) {
  return line.size() >= 16 && isDigit(line[0]) && isDigit(line[1]) && line[2] == '-' &&
         !isScanSpace(line[3]) && !isScanSpace(line[4]) && !isScanSpace(line[5]) &&
         line[6] == '-' && isDigit(line[7]) && isDigit(line[8]) && line[9] == ' ' &&
         isDigit(line[10]) && isDigit(line[11]) && line[12] == ':' && isDigit(line[13]) &&
         isDigit(line[14]) && !isDigit(line[15]);
}

void scanTimeWord(std::string_view line, uint16_t& hour, uint16_t& minute) {
  if (hasStandardStart(line)) {
    hour = static_cast<uint16_t>(twoDigits(line.data() + 10));
    minute = static_cast<uint16_t>(twoDigits(line.data() + 13));
    return;
  }
  scanTimeWordInFull(line, hour, minute);
}

// Passes over the first word, whatever it is, and reads the time after it. The hour is stored
// before the colon is looked for, so a number without one sets the hour and leaves the minute as
// it was.
void scanTimeWordInFull(std::string_view line, uint16_t& hour, uint16_t& minute) {
  size_t pos = skipScanSpace(line, 0);
  size_t wordStart = pos;
  while (pos < line.size() && !isScanSpace(line[pos])) ++pos;
  if (pos == wordStart) return;
  DecimalNumber h = scanDecimal(line, pos);
  if (!h.found) return;
  hour = static_cast<uint16_t>(h.value);
  if (byteAt(line, h.end) != ':') return;
  DecimalNumber m = scanDecimal(line, h.end + 1);
  if (m.found) minute = static_cast<uint16_t>(m.value);
}

void scanHeaderDate(std::string_view line, CallerRecord& record) {
  if (hasStandardStart(line)) {
    record.day = static_cast<uint8_t>(twoDigits(line.data()));
    if (unsigned month = monthNumber(line.substr(3, 3))) record.month = static_cast<uint8_t>(month);
    record.year = yearOf(twoDigits(line.data() + 7));
    return;
  }
  scanHeaderDateInFull(line, record);
}

// Stores each part as soon as it is read and stops at the first that does not fit. "5-Xyz-26" sets
// day 5 and year 2026 and leaves the month; "5-Sept-26" sets day and month but no year, as three
// letters are taken and a dash must follow them.
void scanHeaderDateInFull(std::string_view line, CallerRecord& record) {
  DecimalNumber day = scanDecimal(line, 0);
  if (!day.found) return;
  record.day = static_cast<uint8_t>(day.value);
  if (byteAt(line, day.end) != '-') return;
  size_t pos = skipScanSpace(line, day.end + 1);
  size_t monthStart = pos;
  while (pos < line.size() && pos - monthStart < 3 && !isScanSpace(line[pos])) ++pos;
  if (pos == monthStart) return;
  if (unsigned month = monthNumber(line.substr(monthStart, pos - monthStart)))
    record.month = static_cast<uint8_t>(month);
  if (byteAt(line, pos) != '-') return;
  DecimalNumber year = scanDecimal(line, pos + 1);
  if (year.found) record.year = yearOf(year.value);
}

void takeLevel(std::string_view line, size_t position, CallerRecord& record) {
  DecimalNumber level = position + kLevelOffset <= line.size()
                            ? scanDecimal(line, position + kLevelOffset)
                            : DecimalNumber{};
  if (level.found) record.level = static_cast<int16_t>(level.value);
}

LogParser::LogParser(ParserOptions options, LogObserver* observer)
    : ignoreQwk_(options.ignoreQwk), rating_(options.rating), observer_(observer) {
  if (!options.customSearches) return;
  std::vector<std::string> texts;
  for (size_t letter = 0; letter < 26; ++letter) {
    const auto& search = (*options.customSearches)[letter];
    if (!search) continue;
    // Both lists grow together, so a pattern's index finds its letter: with searches for A and D
    // alone, patterns 0 and 1 stand for letters 0 and 3.
    customLetters_.push_back(static_cast<uint8_t>(letter));
    texts.push_back(*search);
  }
  if (!texts.empty()) customTexts_.emplace(std::move(texts));
}

// A remote header without a rate leaves the baud as it was, and so does a local one. The name is
// assigned from each header, even when empty, because readCall tests it to drop nameless calls.
void takeHeader(std::string_view line, const HeaderMark& mark, CallerRecord& record) {
  if (mark.kind == HeaderKind::kRemote) {
    record.isLocal = false;
    DecimalNumber rate = mark.marker + kRateOffset <= line.size()
                             ? scanDecimal(line, mark.marker + kRateOffset)
                             : DecimalNumber{};
    if (rate.found) record.baud = rate.value;
  } else {
    record.isLocal = true;
  }
  scanHeaderDate(line, record);
  scanTimeWord(line, record.onHour, record.onMin);
  record.name.assignShown(headerName(line, mark));
}

std::string_view headerName(std::string_view line, const HeaderMark& mark) {
  // The name lies between offset 17 and the marker. In "22-Dec-2026 09:01  Ada online at" the cut
  // begins two blanks early, and they are removed below.
  if (mark.marker <= kNameOffset) return {};
  // Four-digit years, or one blank more after the time, move the name to
  // the right; the blanks before it are not part of it.
  std::string_view name = upToLineEnd(line.substr(kNameOffset, mark.marker - kNameOffset));
  // For a name of blanks alone the search gives npos; the minimum turns that into the whole
  // length, as remove_prefix must not go past the end.
  name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
  return name;
}

std::string_view aliasText(std::string_view line, size_t position) {
  return textFrom(line, position + kAliasOffset);
}

// Gives nullopt only for a mail packet that is to be ignored. A line without a path gives an empty
// file name, which still counts as a transfer.
std::optional<std::string_view> transferFileName(std::string_view line, size_t position,
                                                 bool ignoreQwk) {
  std::string_view path = textFrom(line, position + kPathOffset);
  size_t backslash = path.rfind('\\');
  std::string_view file = backslash == std::string_view::npos ? path : path.substr(backslash + 1);
  if (ignoreQwk) {
    // Mail packets are not file transfers.
    size_t dot = file.rfind('.');
    if (dot != std::string_view::npos) {
      // Takes three characters after the last dot, so text behind the extension does no harm:
      // "B.QWK done" is still a packet. The comparison is case-sensitive, and "b.qwk" is not one.
      std::string_view extension = file.substr(dot + 1, 3);
      if (extension == "QWK" || extension == "REP") return std::nullopt;
    }
  }
  return file;
}

bool LogParser::takeFileName(std::string_view line, size_t position, FieldText<13>& destination,
                             CallerRecord& record) const {
  std::optional<std::string_view> file = transferFileName(line, position, ignoreQwk_);
  if (!file) return false;
  destination.assignShown(*file);
  record.lastFile.assignShown(*file);
  return true;
}

void LogParser::countCustomHits(std::string_view line, CallerRecord& record) const {
  if (!customTexts_) return;
  PatternSet::Matches matches;
  customTexts_->scan(line, matches);
  // Walks the set bits from the lowest, clearing one a turn: 5 (binary 101) counts patterns 0 and
  // 2. A text that occurs twice in a line has one bit and so counts once.
  for (uint32_t found = matches.found; found != 0; found &= found - 1)
    ++record.customHits[customLetters_[static_cast<size_t>(std::countr_zero(found))]];
}

LogParser::BodyEnd LogParser::readCallBody(LineReader& log, CallerRecord& record,
                                           LogObserver* observer) const {
  std::string_view line;
  while (log.next(line)) {
    countCustomHits(line, record);
    Classified found = classifier_.classifyBodyLine(line);
    if (observer != nullptr) observer->bodyPieceRead(log, line, found);
    switch (found.kind) {
      case BodyLine::kNone:
        break;
      case BodyLine::kLevel:
        takeLevel(line, found.position, record);
        break;
      case BodyLine::kAlias:
        record.alias.assignShown(aliasText(line, found.position));
        break;
      case BodyLine::kEntered:
        ++record.enteredCount;
        break;
      case BodyLine::kDownload:
        if (takeFileName(line, found.position, record.dlFile, record)) {
          ++record.dlCount;
          record.lastWasUpload = false;
        }
        break;
      case BodyLine::kUpload:
        if (takeFileName(line, found.position, record.ulFile, record)) {
          ++record.ulCount;
          record.lastWasUpload = true;
        }
        break;
      case BodyLine::kSysopPaged:
        rating_.rankOutcome(record, 'B');
        ++record.pageCount;
        break;
      case BodyLine::kBadPassword:
        rating_.rankOutcome(record, 'C');
        break;
      case BodyLine::kUnknownName:
        rating_.rankOutcome(record, 'D');
        break;
      case BodyLine::kNewUser:
        record.level = -1;
        rating_.rankOutcome(record, 'F');
        break;
      case BodyLine::kOffline: {
        scanTimeWord(line, record.offHour, record.offMin);
        // The first reason in this order that the line holds decides: "User offline (Carrier
        // lost)" ranks 'G'. With none of them the outcome is left as the body lines before made
        // it.
        static constexpr std::pair<std::string_view, char> kReasons[] = {
            {"Carrier", 'G'}, {"Calls", 'H'}, {"Inacti", 'I'}, {"Time lim", 'J'}, {"Fatal", 'K'}};
        for (const auto& [reason, letter] : kReasons) {
          if (line.find(reason) != std::string_view::npos) {
            rating_.rankOutcome(record, letter);
            break;
          }
        }
        return BodyEnd::kLoggedOff;
      }
      case BodyLine::kDenied:
        scanTimeWord(line, record.offHour, record.offMin);
        rating_.rankOutcome(record, 'E');
        return BodyEnd::kLoggedOff;
      case BodyLine::kHungUp:
        scanTimeWord(line, record.offHour, record.offMin);
        rating_.rankOutcome(record, 'L');
        return BodyEnd::kLoggedOff;
      case BodyLine::kReEntering:
        rating_.rankOutcome(record, 'M');
        return BodyEnd::kReEntered;
      // This body text has no blank before "online", while the header text does. So "(online at
      // 09:40)" ends the call here, but the header search then reads the line again and passes
      // over it.
      case BodyLine::kHeader:
        // The node went down in mid-call: this line starts the next one.
        log.unread();
        return BodyEnd::kCutShort;
    }
  }
  return BodyEnd::kLogEnded;
}

bool LogParser::readCall(LineReader& log, CallerRecord& record, LogObserver* observer) const {
  record.resetForNextCall();
  for (;;) {
    std::string_view line;
    // A new mark for each search: if the one from before a re-entry or a dropped call were kept,
    // the test after the loop would take the log's end for another header.
    HeaderMark mark;
    while (log.next(line)) {
      if (observer != nullptr) observer->pieceRead(log, line);
      mark = classifier_.findHeader(line);
      if (mark.kind != HeaderKind::kNone) break;
    }
    if (mark.kind == HeaderKind::kNone) return false;
    // After a re-entry this writes the new header's name, date and logon time over the old ones,
    // while the counts of the first part stay and go on growing.
    takeHeader(line, mark, record);
    if (observer != nullptr) observer->headerTaken(line, mark, record);
    switch (readCallBody(log, record, observer)) {
      case BodyEnd::kLoggedOff:
        return true;
      case BodyEnd::kReEntered:
        break;  // on to the next header, with everything gathered so far
      case BodyEnd::kCutShort:
      case BodyEnd::kLogEnded:
        // No logoff time: delivered when it has a name. A nameless call is
        // dropped and the search goes on, which at the log's end finds nothing.
        if (!record.name.empty()) return true;
        // Without this, the counts and files of the dropped call would pass to the next one.
        record.resetForNextCall();
        break;
    }
  }
}

}  // namespace mdr
