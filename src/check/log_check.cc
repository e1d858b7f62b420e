#include "check/log_check.h"

#include <cstring>
#include <utility>

#include "check/header_check.h"
#include "check/line_counter.h"
#include "check/report.h"
#include "common/bytes.h"
#include "common/line_reader.h"
#include "log/log_observer.h"
#include "log/log_parser.h"
#include "select/parser_options.h"

namespace mdr {

namespace {

// Small blocks for reading a few calls again.
constexpr size_t kAgainBlock = 16 * 1024;

// Where a call stands in time, as the merge orders calls.
uint64_t timeKey(const CallerRecord& call) {
  return uint64_t{call.year} << 48 | uint64_t{call.month} << 40 | uint64_t{call.day} << 32 |
         uint64_t{call.onHour} << 16 | call.onMin;
}

// "2026-12-22 14:05", of a call's time key.
std::string when(uint64_t key) {
  const Date date{static_cast<uint8_t>(key >> 32), static_cast<uint8_t>(key >> 40),
                  static_cast<uint16_t>(key >> 48)};
  return dateString(date) + " " +
         timeString(static_cast<unsigned>(key >> 16 & 0xFFFF), static_cast<unsigned>(key & 0xFFFF));
}

bool isControlByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Whether `text` holds a byte below 0x20 or 0x7F; eight bytes at a time, as
// it looks at many lines of a log.
bool hasControlBytes(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // A byte below 0x20 borrows into its high bit; so does 0x7F once turned to 0.
    const uint64_t below = (word - 0x20 * kOnes) & ~word;
    const uint64_t deleted = word ^ (0x7F * kOnes);
    if (((below | ((deleted - kOnes) & ~deleted)) & kHighBits) != 0) break;
  }
  for (; i < text.size(); ++i)
    if (isControlByte(text[i])) return true;
  return false;
}

bool loggedOff(BodyLine kind) {
  return kind == BodyLine::kOffline || kind == BodyLine::kDenied || kind == BodyLine::kHungUp;
}

}  // namespace

// One node's log, read with mdr's parser, which tells it every line.
class LogCheck::NodeWatch : public LogObserver {
 public:
  NodeWatch(std::string path, const Settings& settings, const ParserOptions& options, Date day)
      : path_(std::move(path)), ignoreQwk_(settings.ignoreQwk), day_(day), parser_(options, this) {}

  // Reads the next call of `log` into `record`; false when there is none.
  bool read(LineReader& log, CallerRecord& record, CallPlace& place) {
    place.start = log.position();
    place.carried = CarriedFields::of(record);
    const bool read = parser_.readCall(log, record);
    callRead(read, record);
    place.headerLine = firstHeader_;
    readTo_ = std::max(readTo_, log.position());
    return read;
  }

  const std::string& path() const { return path_; }
  uint64_t readTo() const { return readTo_; }
  const Findings& findings() const { return findings_; }

  void pieceRead(const LineReader& log, std::string_view line) override { counted(log, line); }
  void headerTaken(std::string_view line, const HeaderMark& mark,
                   const CallerRecord& record) override;
  void bodyPieceRead(const LineReader& log, std::string_view line,
                     const Classified& found) override;

 private:
  LineCounter::Piece counted(const LineReader& log, std::string_view line);
  void callRead(bool delivered, const CallerRecord& record);
  void callNotShown();
  void controlBytes(uint64_t line, const std::string& what, std::string_view written,
                    std::string_view shown);
  void add(Severity severity, FindingCode code, uint64_t line, std::string message) {
    findings_.add({severity, code, path_, line, std::move(message)});
  }

  const std::string path_;
  const bool ignoreQwk_;
  const Date day_;
  LogParser parser_;
  Findings findings_;
  LineCounter lines_;
  uint64_t readTo_ = 0;
  uint64_t longLineTold_ = 0;
  bool headerBefore_ = false;  // what a part of a header not read keeps came from a call
  // The call being read.
  bool inCall_ = false;
  uint64_t firstHeader_ = 0;
  BodyLine lastKind_ = BodyLine::kNone;  // the last body line that passed a test
  uint64_t lastKindLine_ = 0;
  std::vector<std::pair<uint64_t, uint64_t>> reEntries_;  // "Re-Entering", next header
  // The call read before it, for the order of the log.
  bool readBefore_ = false;
  uint64_t previousKey_ = 0;
  uint64_t previousLine_ = 0;
};

LineCounter::Piece LogCheck::NodeWatch::counted(const LineReader& log, std::string_view line) {
  const LineCounter::Piece piece = lines_.count(log);
  if (piece.again) return piece;
  if (piece.continues && longLineTold_ != piece.line) {
    longLineTold_ = piece.line;
    add(Severity::kNote, FindingCode::kLongLine, piece.line,
        "the line is longer than 254 bytes: mdr reads it in pieces of 254 bytes and tests each "
        "piece as a line of its own");
  }
  if (line.size() < log.lastPiece().size())
    add(Severity::kNote, FindingCode::kControlBytes, piece.line,
        "the line holds a NUL byte, where mdr's reading of the line ends: it reads only " +
            quoted(line.substr(0, 60)) + (line.size() > 60 ? "..." : ""));
  return piece;
}

void LogCheck::NodeWatch::controlBytes(uint64_t line, const std::string& what,
                                       std::string_view written, std::string_view shown) {
  add(Severity::kNote, FindingCode::kControlBytes, line,
      what + " " + quoted(written) +
          " holds control bytes, which the bulletin shows as \"?\": " + quoted(shown));
}

void LogCheck::NodeWatch::headerTaken(std::string_view line, const HeaderMark& mark,
                                      const CallerRecord& record) {
  const uint64_t at = lines_.line();
  if (inCall_ && lastKind_ == BodyLine::kReEntering) {
    reEntries_.emplace_back(lastKindLine_, at);
  } else {
    if (inCall_) callNotShown();
    inCall_ = true;
    firstHeader_ = at;
    reEntries_.clear();
  }
  lastKind_ = BodyLine::kNone;
  if (std::optional<std::string> problem = dateNotRead(line, record, headerBefore_))
    add(Severity::kWarning, FindingCode::kDateNotRead, at, std::move(*problem));
  if (std::optional<std::string> problem = nameOffset(line, mark, record))
    add(Severity::kWarning, FindingCode::kNameOffset, at, std::move(*problem));
  if (hasControlBytes(withoutLineEnd(line))) {
    std::string_view written = headerName(line, mark);
    if (hasControlBytes(written))
      controlBytes(at, "the caller's name", written, record.name.view());
  }
  headerBefore_ = true;
}

void LogCheck::NodeWatch::bodyPieceRead(const LineReader& log, std::string_view line,
                                        const Classified& found) {
  const LineCounter::Piece piece = counted(log, line);
  if (found.kind == BodyLine::kNone) return;
  lastKind_ = found.kind;
  lastKindLine_ = piece.line;
  const bool givesText = found.kind == BodyLine::kAlias || found.kind == BodyLine::kDownload ||
                         found.kind == BodyLine::kUpload;
  if (!givesText || !hasControlBytes(withoutLineEnd(line))) return;
  if (found.kind == BodyLine::kAlias) {
    std::string_view alias = aliasText(line, found.position);
    if (!hasControlBytes(alias)) return;
    FieldText<80> shown;
    shown.assignShown(alias);
    controlBytes(piece.line, "the alias", alias, shown.view());
  } else {
    std::optional<std::string_view> file = transferFileName(line, found.position, ignoreQwk_);
    if (!file || !hasControlBytes(*file)) return;
    FieldText<13> shown;
    shown.assignShown(*file);
    controlBytes(piece.line, "the file name", *file, shown.view());
  }
}

void LogCheck::NodeWatch::callNotShown() {
  if (lastKind_ == BodyLine::kReEntering) {
    add(Severity::kNote, FindingCode::kReEntered, lastKindLine_,
        "the caller re-enters the board here, and the log ends before the next header: mdr shows "
        "this call once the board has written the rest of it");
  } else {
    add(Severity::kWarning, FindingCode::kNoLogoff, firstHeader_,
        "this call has no name and no logoff line: mdr does not show it");
  }
}

void LogCheck::NodeWatch::callRead(bool delivered, const CallerRecord& record) {
  if (!delivered) {
    if (inCall_) callNotShown();
    inCall_ = false;
    return;
  }
  inCall_ = false;
  auto name = [&] { return quoted(record.name.view()); };
  if (lastKind_ == BodyLine::kHeader) {
    add(Severity::kWarning, FindingCode::kNoLogoff, firstHeader_,
        "the call of " + name() + " has no logoff line: line " + std::to_string(lastKindLine_) +
            ", which holds \"online at\" or \"online from\", ends it as the next call's header, "
            "as a node that went down in mid-call leaves its log; mdr shows the call without a "
            "logoff time and with 0:00 online");
  } else if (!loggedOff(lastKind_)) {
    const bool today =
        record.day == day_.day && record.month == day_.month && record.year == day_.year;
    add(today ? Severity::kNote : Severity::kWarning, FindingCode::kNoLogoff, firstHeader_,
        "the log ends inside the call of " + name() +
            ", which has no logoff line: mdr shows it without a logoff time and with 0:00 online" +
            (today ? "; if the caller is still online, the next run shows the call whole" : ""));
  }
  for (const auto& [reEntering, header] : reEntries_)
    add(Severity::kNote, FindingCode::kReEntered, reEntering,
        "the caller re-enters the board here, and the call goes on at the header on line " +
            std::to_string(header) +
            ": mdr shows one call, with the name and time of its last header (" + name() +
            ") and what every part of it logged");
  const uint64_t key = timeKey(record);
  if (readBefore_ && key < previousKey_)
    add(Severity::kWarning, FindingCode::kOutOfOrder, firstHeader_,
        "this call (" + when(key) + ") is earlier than the call before it in this log (" +
            when(previousKey_) + ", line " + std::to_string(previousLine_) +
            "): mdr keeps each log's own order, so it comes after that call in the bulletin");
  readBefore_ = true;
  previousKey_ = key;
  previousLine_ = firstHeader_;
}

// What the merge reads each node's calls with: the node's own watch, which
// notes the line of each call's header. A node's log is read in one thread
// at a time, the merge's or a thread reading it ahead, so its watch needs no lock.
class LogCheck::Reader : public CallReader {
 public:
  explicit Reader(LogCheck& check) : check_(check) {}
  bool readCall(LineReader& log, CallerRecord& record) const override {
    CallPlace place;
    return check_.nodes_[record.node - 1]->read(log, record, place);
  }
  bool readLoggedCall(LineReader& log, LoggedCall& call) const override {
    CallPlace place;
    const bool read = check_.nodes_[call.record.node - 1]->read(log, call.record, place);
    call.mark = place.headerLine;
    return read;
  }

 private:
  LogCheck& check_;
};

LogCheck::LogCheck(const Settings& settings, const TextStores& stores, Date day,
                   bool countCustomHits, Concurrency concurrency)
    : settings_(settings),
      stores_(stores),
      concurrency_(concurrency),
      reader_(std::make_unique<Reader>(*this)),
      merge_(*reader_) {
  ParserOptions options = parserOptionsFor(settings, stores);
  if (!countCustomHits) options.customSearches.reset();
  for (size_t i = 0; i < settings.logPaths.size(); ++i)
    nodes_.push_back(std::make_unique<NodeWatch>(settings.logPaths[i], settings, options, day));
}

LogCheck::~LogCheck() = default;

size_t LogCheck::open(FileSystem& files) {
  return merge_.open(files, settings_.logPaths);
}

const CallerRecord* LogCheck::nextCall(CallPlace& place) {
  if (!reading_) {
    // Every call is read whole, so the more cores read the logs, the sooner
    // the merge has them; there is no output pass to leave threads for. The
    // watchers count lines and remember the call before, so each log is read
    // once, in order, in one thread at a time.
    merge_.readAhead(concurrency_.threaded() ? concurrency_.threads : 0, concurrency_.chunkBytes,
                     ChunkOrder::kEachLogInOrder);
    reading_ = true;
  }
  const CallerRecord* call = merge_.nextCall();
  if (call != nullptr) {
    const LoggedCall& logged = merge_.delivered();
    place = {logged.mark, logged.start, logged.carried};
  }
  return call;
}

void LogCheck::reportTo(Findings& findings) {
  for (const auto& node : nodes_) findings.absorb(node->findings());
}

void LogCheck::countCustomHits(std::vector<ShownCall>& calls, FileSystem& files) const {
  const LogParser parser(parserOptionsFor(settings_, stores_));
  for (size_t i = 0; i < nodes_.size(); ++i) {
    LineReader log(kAgainBlock);
    bool opened = false;
    // A log's calls stand in its own order, so one reader goes down each log.
    for (ShownCall& shown : calls) {
      if (shown.call.node != i + 1) continue;
      if (!opened) {
        if (!log.open(files, nodes_[i]->path())) break;
        log.limitTo(nodes_[i]->readTo());
        opened = true;
      }
      // Straight to the call: those shown are mostly at the end of a long log.
      if (log.position() != shown.place.start && !log.rewind(shown.place.start)) continue;
      CallerRecord slot = startOfRunRecord(shown.call.node);
      shown.place.carried.restore(slot);
      if (parser.readCall(log, slot)) shown.call.customHits = slot.customHits;
    }
  }
}

}  // namespace mdr
