#include "check/log_check.h"

#include <algorithm>
#include <array>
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

// A chunk of a log read in chunks at once holds a bounded number of calls,
// and the taker reads the rest of a chunk of more itself: small chunks, so
// that hardly any holds more.
constexpr uint64_t kCheckChunkBytes = 64 * 1024;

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

constexpr const char* kLongLineNote =
    "the line is longer than 254 bytes: mdr reads it in pieces of 254 bytes and tests each piece "
    "as a line of its own";

bool loggedOff(BodyLine kind) {
  return kind == BodyLine::kOffline || kind == BodyLine::kDenied || kind == BodyLine::kHungUp;
}

}  // namespace

// What reading one call found, whatever came before it in its log: its
// lines count from the line it begins on, as line 1. What depends on the
// lines and calls before it (the lines' numbers, a long line begun before
// it, the order of the calls) is worked out by the node's watch as the call
// is taken (NodeWatch::take). So the lines are watched in the threads that
// read a large log in chunks at once, and the calls a chunk reads before it
// meets the log's own reading are simply dropped. What must stay equal to
// watching the log in order: every finding, its line, and its place among
// the others (only the first few of a code are listed). The test that
// compares the two reads logs in chunks of a byte to a whole log.
struct LogCheck::CallFindings {
  enum class When : uint8_t {
    kAlways,
    // Unless the call's first piece is the header that ended the call before
    // it, which counted it then.
    kFirstPieceNew,
    // A long line's note at the second piece of the call's first line: only
    // when the call begins at a line start, as the line was noted before otherwise.
    kFirstLineBegun,
  };
  struct Pending {
    Finding finding;  // without its path, its line counted from the call's
    When when = When::kAlways;
    // Where in the message a line number goes, and that line, counted from the call's.
    size_t numberAt = std::string::npos;
    uint64_t numbered = 0;
  };
  // The findings themselves, which most calls have none of. Of each code
  // only as many are kept as a file lists, and one more that the taker may
  // drop: the rest, which no report lists, are only counted, so that a
  // hostile call read ahead weighs no more than the report.
  struct List : CallNotes {
    static constexpr size_t kCodes = static_cast<size_t>(FindingCode::kTitleNotShown) + 1;
    std::vector<Pending> pending;
    std::array<size_t, kCodes> kept{};
    std::array<size_t, kCodes> unlisted{};
    std::array<Severity, kCodes> gravestUnlisted{};
  };

  uint64_t headerLine = 0;  // of its first header; 0 without one
  uint64_t lastLine = 0;    // of the last piece it read; 0 when it read none
  uint64_t readTo = 0;      // where the furthest piece it read ends
  uint64_t position = 0;    // where the log's reader stood after it
  bool lineOpen = false;    // its last piece did not end its line
  // After a piece beyond its first was read (`laterPieces`): whether the
  // last went on a line an earlier piece began.
  bool continues = false;
  bool laterPieces = false;

  // Kept in the call's marks.
  void markOn(LoggedCall& call) const {
    call.marks = {headerLine, lastLine, readTo, position,
                  uint64_t{lineOpen} | uint64_t{continues} << 1 | uint64_t{laterPieces} << 2};
  }
  static CallFindings of(const LoggedCall& call) {
    CallFindings found;
    found.headerLine = call.marks[0];
    found.lastLine = call.marks[1];
    found.readTo = call.marks[2];
    found.position = call.marks[3];
    found.lineOpen = (call.marks[4] & 1) != 0;
    found.continues = (call.marks[4] & 2) != 0;
    found.laterPieces = (call.marks[4] & 4) != 0;
    return found;
  }
};

// Watches the parser read one call (or find none), in the thread that reads
// it: all that the call alone decides.
class LogCheck::CallWatch : public LogObserver {
 public:
  CallWatch(bool ignoreQwk, Date day, uint64_t start)
      : ignoreQwk_(ignoreQwk),
        day_(day),
        lines_(start),
        // The first call of a log begins at its first byte.
        headerBefore_(start != 0) {}

  void pieceRead(const LineReader& log, std::string_view line) override { counted(log, line); }
  void headerTaken(std::string_view line, const HeaderMark& mark,
                   const CallerRecord& record) override;
  void bodyPieceRead(const LineReader& log, std::string_view line,
                     const Classified& found) override;

  // Once the parser has read the call (`delivered`) or found none: notes
  // what it found on `call`.
  void finish(bool delivered, LoggedCall& call, uint64_t position);

 private:
  LineCounter::Piece counted(const LineReader& log, std::string_view line);
  void callNotShown();
  void controlBytes(uint64_t line, const std::string& what, std::string_view written,
                    std::string_view shown);
  // False when it is only counted.
  bool add(Severity severity, FindingCode code, uint64_t line, std::string message,
           CallFindings::When when = CallFindings::When::kAlways) {
    if (pending_ == nullptr) pending_ = std::make_shared<CallFindings::List>();
    const auto index = static_cast<size_t>(code);
    if (pending_->kept[index] > Findings::kListedPerFileAndCode) {
      Severity& gravest = pending_->gravestUnlisted[index];
      gravest = pending_->unlisted[index]++ == 0 ? severity : std::min(gravest, severity);
      return false;
    }
    ++pending_->kept[index];
    pending_->pending.push_back({{severity, code, std::nullopt, line, std::move(message)}, when});
    return true;
  }
  // The same, with the line `numbered` put into the message at `numberAt`.
  void addNumbered(Severity severity, FindingCode code, uint64_t line, std::string message,
                   size_t numberAt, uint64_t numbered) {
    if (!add(severity, code, line, std::move(message))) return;
    pending_->pending.back().numberAt = numberAt;
    pending_->pending.back().numbered = numbered;
  }

  const bool ignoreQwk_;
  const Date day_;
  LineCounter lines_;
  uint64_t pieces_ = 0;
  uint64_t longLineTold_ = 0;
  bool headerBefore_;  // what a part of a header not read keeps came from a call
  bool inCall_ = false;
  uint64_t firstHeader_ = 0;
  BodyLine lastKind_ = BodyLine::kNone;  // the last body line that passed a test
  uint64_t lastKindLine_ = 0;
  std::vector<std::pair<uint64_t, uint64_t>> reEntries_;  // "Re-Entering", next header
  bool laterPieces_ = false;
  std::shared_ptr<CallFindings::List> pending_;
};

LineCounter::Piece LogCheck::CallWatch::counted(const LineReader& log, std::string_view line) {
  const LineCounter::Piece piece = lines_.count(log);
  if (piece.again) return piece;
  const bool first = pieces_++ == 0;
  if (!first) laterPieces_ = true;
  // (Counted from here, the first piece begins a line; whether it goes on one
  // begun before is the taker's to say.)
  if (piece.continues && longLineTold_ != piece.line) {
    longLineTold_ = piece.line;
    add(Severity::kNote, FindingCode::kLongLine, piece.line, kLongLineNote,
        piece.line == 1 ? CallFindings::When::kFirstLineBegun : CallFindings::When::kAlways);
  }
  if (line.size() < log.lastPiece().size())
    add(Severity::kNote, FindingCode::kControlBytes, piece.line,
        "the line holds a NUL byte, where mdr's reading of the line ends: it reads only " +
            quoted(line.substr(0, 60)) + (line.size() > 60 ? "..." : ""),
        first ? CallFindings::When::kFirstPieceNew : CallFindings::When::kAlways);
  return piece;
}

void LogCheck::CallWatch::controlBytes(uint64_t line, const std::string& what,
                                       std::string_view written, std::string_view shown) {
  add(Severity::kNote, FindingCode::kControlBytes, line,
      what + " " + quoted(written) +
          " holds control bytes, which the bulletin shows as \"?\": " + quoted(shown));
}

void LogCheck::CallWatch::headerTaken(std::string_view line, const HeaderMark& mark,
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

void LogCheck::CallWatch::bodyPieceRead(const LineReader& log, std::string_view line,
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

void LogCheck::CallWatch::callNotShown() {
  if (lastKind_ == BodyLine::kReEntering) {
    add(Severity::kNote, FindingCode::kReEntered, lastKindLine_,
        "the caller re-enters the board here, and the log ends before the next header: mdr shows "
        "this call once the board has written the rest of it");
  } else {
    add(Severity::kWarning, FindingCode::kNoLogoff, firstHeader_,
        "this call has no name and no logoff line: mdr does not show it");
  }
}

void LogCheck::CallWatch::finish(bool delivered, LoggedCall& call, uint64_t position) {
  if (!delivered) {
    if (inCall_) callNotShown();
  } else {
    const CallerRecord& record = call.record;
    auto name = [&] { return quoted(record.name.view()); };
    if (lastKind_ == BodyLine::kHeader) {
      const std::string before = "the call of " + name() + " has no logoff line: line ";
      addNumbered(Severity::kWarning, FindingCode::kNoLogoff, firstHeader_,
                  before +
                      ", which holds \"online at\" or \"online from\", ends it as the next call's "
                      "header, as a node that went down in mid-call leaves its log; mdr shows "
                      "the call without a logoff time and with 0:00 online",
                  before.size(), lastKindLine_);
    } else if (!loggedOff(lastKind_)) {
      const bool today =
          record.day == day_.day && record.month == day_.month && record.year == day_.year;
      add(today ? Severity::kNote : Severity::kWarning, FindingCode::kNoLogoff, firstHeader_,
          "the log ends inside the call of " + name() +
              ", which has no logoff line: mdr shows it without a logoff time and with 0:00 "
              "online" +
              (today ? "; if the caller is still online, the next run shows the call whole" : ""));
    }
    for (const auto& [reEntering, header] : reEntries_) {
      const std::string before =
          "the caller re-enters the board here, and the call goes on at the header on line ";
      addNumbered(Severity::kNote, FindingCode::kReEntered, reEntering,
                  before + ": mdr shows one call, with the name and time of its last header (" +
                      name() + ") and what every part of it logged",
                  before.size(), header);
    }
  }
  CallFindings found;
  found.headerLine = delivered ? firstHeader_ : 0;
  found.lastLine = lines_.line();
  found.readTo = lines_.readTo();
  found.position = position;
  found.lineOpen = lines_.lineOpen();
  found.continues = lines_.continues();
  found.laterPieces = laterPieces_;
  found.markOn(call);
  call.notes = std::move(pending_);
}

// One node's log as its calls are taken, in order: numbers the lines of what
// each call found and keeps what only the calls before can tell. Only the
// taker's thread calls it.
class LogCheck::NodeWatch {
 public:
  explicit NodeWatch(std::string path) : path_(std::move(path)) {}

  // Takes in what reading `call` found (`delivered`), or what the read that
  // found no further call did; returns the line of the call's first header.
  uint64_t take(const LoggedCall& call, bool delivered);

  const std::string& path() const { return path_; }
  uint64_t readTo() const { return readTo_; }
  const Findings& findings() const { return findings_; }

 private:
  const std::string path_;
  Findings findings_;
  uint64_t readTo_ = 0;
  // Where the lines counted so far stand, as LineCounter keeps it.
  uint64_t line_ = 0;
  uint64_t piecesTo_ = 0;
  bool lineOpen_ = false;
  bool continues_ = false;
  // The call taken before, for the order of the log.
  bool takenBefore_ = false;
  uint64_t previousKey_ = 0;
  uint64_t previousLine_ = 0;
};

uint64_t LogCheck::NodeWatch::take(const LoggedCall& call, bool delivered) {
  const CallFindings found = CallFindings::of(call);
  // A call cut short by the next one's header leaves it to be read again:
  // the next call's first piece was counted then.
  const bool again = call.start < piecesTo_;
  const bool begunBefore = again ? continues_ : lineOpen_;
  const uint64_t first = again || lineOpen_ ? line_ : line_ + 1;
  auto lineOf = [&](uint64_t line) { return first + line - 1; };
  if (found.lastLine > 0 && !again && lineOpen_ && !continues_)
    findings_.add({Severity::kNote, FindingCode::kLongLine, path_, first, kLongLineNote});
  const auto* list = static_cast<const CallFindings::List*>(call.notes.get());
  for (size_t i = 0; list != nullptr && i < list->pending.size(); ++i) {
    const CallFindings::Pending& pending = list->pending[i];
    if ((pending.when == CallFindings::When::kFirstPieceNew && again) ||
        (pending.when == CallFindings::When::kFirstLineBegun && begunBefore))
      continue;
    Finding finding = pending.finding;
    finding.path = path_;
    finding.line = lineOf(*finding.line);
    if (pending.numberAt != std::string::npos)
      finding.message.insert(pending.numberAt, std::to_string(lineOf(pending.numbered)));
    findings_.add(std::move(finding));
  }
  for (size_t code = 0; list != nullptr && code < CallFindings::List::kCodes; ++code)
    findings_.addUnlisted(path_, static_cast<FindingCode>(code), list->gravestUnlisted[code],
                          list->unlisted[code]);
  if (found.lastLine > 0) {
    continues_ = found.laterPieces ? found.continues : begunBefore;
    lineOpen_ = found.lineOpen;
    line_ = lineOf(found.lastLine);
    piecesTo_ = found.readTo;
  }
  readTo_ = std::max(readTo_, found.position);
  if (!delivered) return 0;
  const uint64_t header = lineOf(found.headerLine);
  const uint64_t key = timeKey(call.record);
  if (takenBefore_ && key < previousKey_)
    findings_.add({Severity::kWarning, FindingCode::kOutOfOrder, path_, header,
                   "this call (" + when(key) +
                       ") is earlier than the call before it in this log (" + when(previousKey_) +
                       ", line " + std::to_string(previousLine_) +
                       "): mdr keeps each log's own order, so it comes after that call in the "
                       "bulletin"});
  takenBefore_ = true;
  previousKey_ = key;
  previousLine_ = header;
  return header;
}

// What the merge reads each node's calls with, in whichever thread reads
// them: mdr's parser, telling a watch of its own for each call read, whose
// findings go with the call. It keeps nothing from one call to the next, so
// that many threads may read with it at once.
class LogCheck::Reader : public CallReader {
 public:
  Reader(const ParserOptions& options, bool ignoreQwk, Date day)
      : parser_(options), ignoreQwk_(ignoreQwk), day_(day) {}
  // Only the merge reads, and always with readLoggedCall.
  bool readCall(LineReader& log, CallerRecord& record) const override {
    return parser_.readCall(log, record);
  }
  bool readLoggedCall(LineReader& log, LoggedCall& call) const override {
    CallWatch watch(ignoreQwk_, day_, log.position());
    const bool read = parser_.readCall(log, call.record, &watch);
    watch.finish(read, call, log.position());
    return read;
  }

 private:
  const LogParser parser_;
  const bool ignoreQwk_;
  const Date day_;
};

namespace {

ParserOptions optionsFor(const Settings& settings, const TextStores& stores, bool countCustomHits) {
  ParserOptions options = parserOptionsFor(settings, stores);
  if (!countCustomHits) options.customSearches.reset();
  return options;
}

}  // namespace

LogCheck::LogCheck(const Settings& settings, const TextStores& stores, Date day,
                   bool countCustomHits, Concurrency concurrency)
    : settings_(settings),
      stores_(stores),
      concurrency_(concurrency),
      reader_(std::make_unique<Reader>(optionsFor(settings, stores, countCustomHits),
                                       settings.ignoreQwk, day)),
      merge_(*reader_) {
  for (const std::string& path : settings.logPaths)
    nodes_.push_back(std::make_unique<NodeWatch>(path));
}

LogCheck::~LogCheck() = default;

size_t LogCheck::open(FileSystem& files) {
  opened_ = merge_.open(files, settings_.logPaths);
  return opened_;
}

const CallerRecord* LogCheck::nextCall(CallPlace& place) {
  if (ended_) return nullptr;
  if (!reading_) {
    // Every call is read whole, so the more cores read the logs, the sooner
    // the merge has them; there is no output pass to leave threads for. With
    // a log for every thread, each log read in order keeps them all busy and
    // reads no call twice; with fewer, the large ones are read in chunks at once.
    const unsigned threads = concurrency_.threaded() ? concurrency_.threads : 0;
    if (opened_ >= threads)
      merge_.readAhead(threads, concurrency_.chunkBytes, ChunkOrder::kEachLogInOrder);
    else
      merge_.readAhead(threads, std::min(concurrency_.chunkBytes, kCheckChunkBytes));
    reading_ = true;
  }
  const CallerRecord* call = merge_.nextCall();
  if (call == nullptr) {
    // What each log holds after its last call.
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (const LoggedCall* tail = merge_.tail(i)) nodes_[i]->take(*tail, false);
    ended_ = true;
    return nullptr;
  }
  const LoggedCall& logged = merge_.delivered();
  place = {nodes_[call->node - 1]->take(logged, true), logged.start, logged.carried};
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
