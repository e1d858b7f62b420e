#include "check/log_check.h"

#include <algorithm>
#include <new>
#include <utility>

#include "check/header_check.h"
#include "check/report.h"
#include "common/bytes.h"
#include "draw/caller_row.h"
#include "select/parser_options.h"

namespace mdr {

namespace {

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

bool hasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

bool loggedOff(BodyLine kind) {
  return kind == BodyLine::kOffline || kind == BodyLine::kDenied || kind == BodyLine::kHungUp;
}

}  // namespace

struct LogCheck::Node {
  Node(uint8_t number, std::string path) : number(number), path(std::move(path)) {}

  uint8_t number;
  std::string path;
  LineCounter lines;
  uint64_t longLineTold = 0;
  bool headerBefore = false;  // what a part of a header not read keeps came from a call
  // The call being read.
  bool inCall = false;
  uint64_t firstHeader = 0;
  BodyLine lastKind = BodyLine::kNone;  // the last body line that passed a test
  uint64_t lastKindLine = 0;
  std::vector<std::pair<uint64_t, uint64_t>> reEntries;  // the "Re-Entering" and next header
  // The call read and waiting in the node's slot.
  uint64_t waitingHeader = 0;
  // The call read before it, for the order of the log.
  bool readBefore = false;
  uint64_t previousKey = 0;
  uint64_t previousLine = 0;
};

// mdr's parser, telling the check which node each call is read for.
class LogCheck::Reader : public CallReader {
 public:
  Reader(LogCheck& check, const LogParser& parser) : check_(check), parser_(parser) {}
  bool readCall(LineReader& log, CallerRecord& record) const override {
    check_.callBegins(record.node);
    bool read = parser_.readCall(log, record);
    check_.callRead(read, record);
    return read;
  }

 private:
  LogCheck& check_;
  const LogParser& parser_;
};

LogCheck::LogCheck(const Settings& settings, const TextStores& stores, Date day, Findings& findings)
    : settings_(settings),
      day_(day),
      findings_(findings),
      parser_(parserOptionsFor(settings, stores), this),
      reader_(std::make_unique<Reader>(*this, parser_)),
      merge_(*reader_) {
  for (size_t i = 0; i < settings.logPaths.size(); ++i)
    nodes_.push_back(std::make_unique<Node>(static_cast<uint8_t>(i + 1), settings.logPaths[i]));
}

LogCheck::~LogCheck() = default;

size_t LogCheck::open(FileSystem& files) {
  return merge_.open(files, settings_.logPaths);
}

const CallerRecord* LogCheck::nextCall(uint64_t& headerLine) {
  const CallerRecord* call = merge_.nextCall();
  if (call != nullptr) headerLine = nodes_[call->node - 1]->waitingHeader;
  return call;
}

void LogCheck::add(const Node& node, Severity severity, FindingCode code, uint64_t line,
                   std::string message) {
  findings_.add({severity, code, node.path, line, std::move(message)});
}

LineCounter::Piece LogCheck::counted(Node& node, const LineReader& log, std::string_view line) {
  LineCounter::Piece piece = node.lines.count(log);
  if (piece.again) return piece;
  if (piece.continues && node.longLineTold != piece.line) {
    node.longLineTold = piece.line;
    add(node, Severity::kNote, FindingCode::kLongLine, piece.line,
        "the line is longer than 254 bytes: mdr reads it in pieces of 254 bytes and tests each "
        "piece as a line of its own");
  }
  if (line.size() < log.lastPiece().size())
    add(node, Severity::kNote, FindingCode::kControlBytes, piece.line,
        "the line holds a NUL byte, where mdr's reading of the line ends: it reads only " +
            quoted(line.substr(0, 60)) + (line.size() > 60 ? "..." : ""));
  return piece;
}

void LogCheck::controlBytes(Node& node, uint64_t line, const std::string& what,
                            std::string_view written, std::string_view shown) {
  add(node, Severity::kNote, FindingCode::kControlBytes, line,
      what + " " + quoted(written) +
          " holds control bytes, which the bulletin shows as \"?\": " + quoted(shown));
}

void LogCheck::pieceRead(const LineReader& log, std::string_view line) {
  counted(*current_, log, line);
}

void LogCheck::headerTaken(std::string_view line, const HeaderMark& mark,
                           const CallerRecord& record) {
  Node& node = *current_;
  const uint64_t at = node.lines.line();
  if (node.inCall && node.lastKind == BodyLine::kReEntering) {
    node.reEntries.emplace_back(node.lastKindLine, at);
  } else {
    if (node.inCall) callNotShown(node);
    node.inCall = true;
    node.firstHeader = at;
    node.reEntries.clear();
  }
  node.lastKind = BodyLine::kNone;
  if (std::optional<std::string> problem = dateNotRead(line, record, node.headerBefore))
    add(node, Severity::kWarning, FindingCode::kDateNotRead, at, std::move(*problem));
  if (std::optional<std::string> problem = nameOffset(line, mark, record))
    add(node, Severity::kWarning, FindingCode::kNameOffset, at, std::move(*problem));
  std::string_view written = headerName(line, mark);
  if (hasControlBytes(written))
    controlBytes(node, at, "the caller's name", written, record.name.view());
  node.headerBefore = true;
}

void LogCheck::bodyPieceRead(const LineReader& log, std::string_view line,
                             const Classified& found) {
  Node& node = *current_;
  const LineCounter::Piece piece = counted(node, log, line);
  if (found.kind == BodyLine::kNone) return;
  node.lastKind = found.kind;
  node.lastKindLine = piece.line;
  if (found.kind == BodyLine::kAlias) {
    std::string_view alias = aliasText(line, found.position);
    if (!hasControlBytes(alias)) return;
    FieldText<80> shown;
    shown.assignShown(alias);
    controlBytes(node, piece.line, "the alias", alias, shown.view());
  } else if (found.kind == BodyLine::kDownload || found.kind == BodyLine::kUpload) {
    std::optional<std::string_view> file =
        transferFileName(line, found.position, settings_.ignoreQwk);
    if (!file || !hasControlBytes(*file)) return;
    FieldText<13> shown;
    shown.assignShown(*file);
    controlBytes(node, piece.line, "the file name", *file, shown.view());
  }
}

void LogCheck::callBegins(uint8_t node) {
  current_ = nodes_[node - 1].get();
}

void LogCheck::callNotShown(Node& node) {
  if (node.lastKind == BodyLine::kReEntering) {
    add(node, Severity::kNote, FindingCode::kReEntered, node.lastKindLine,
        "the caller re-enters the board here, and the log ends before the next header: mdr shows "
        "this call once the board has written the rest of it");
  } else {
    add(node, Severity::kWarning, FindingCode::kNoLogoff, node.firstHeader,
        "this call has no name and no logoff line: mdr does not show it");
  }
}

void LogCheck::callRead(bool delivered, const CallerRecord& record) {
  Node& node = *current_;
  if (!delivered) {
    if (node.inCall) callNotShown(node);
    node.inCall = false;
    return;
  }
  node.inCall = false;
  auto name = [&] { return quoted(record.name.view()); };
  if (node.lastKind == BodyLine::kHeader) {
    add(node, Severity::kWarning, FindingCode::kNoLogoff, node.firstHeader,
        "the call of " + name() + " has no logoff line: line " + std::to_string(node.lastKindLine) +
            ", which holds \"online at\" or \"online from\", ends it as the next call's header, "
            "as a node that went down in mid-call leaves its log; mdr shows the call without a "
            "logoff time and with 0:00 online");
  } else if (!loggedOff(node.lastKind)) {
    const bool today =
        record.day == day_.day && record.month == day_.month && record.year == day_.year;
    add(node, today ? Severity::kNote : Severity::kWarning, FindingCode::kNoLogoff,
        node.firstHeader,
        "the log ends inside the call of " + name() +
            ", which has no logoff line: mdr shows it without a logoff time and with 0:00 online" +
            (today ? "; if the caller is still online, the next run shows the call whole" : ""));
  }
  for (const auto& [reEntering, header] : node.reEntries)
    add(node, Severity::kNote, FindingCode::kReEntered, reEntering,
        "the caller re-enters the board here, and the call goes on at the header on line " +
            std::to_string(header) +
            ": mdr shows one call, with the name and time of its last header (" + name() +
            ") and what every part of it logged");
  const uint64_t key = timeKey(record);
  if (node.readBefore && key < node.previousKey)
    add(node, Severity::kWarning, FindingCode::kOutOfOrder, node.firstHeader,
        "this call (" + when(key) + ") is earlier than the call before it in this log (" +
            when(node.previousKey) + ", line " + std::to_string(node.previousLine) +
            "): mdr keeps each log's own order, so it comes after that call in the bulletin");
  node.readBefore = true;
  node.previousKey = key;
  node.previousLine = node.firstHeader;
  node.waitingHeader = node.firstHeader;
}

}  // namespace mdr
