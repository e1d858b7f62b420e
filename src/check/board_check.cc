/*
 * Checks a board in stages: command line, configuration, logs, calls, then the bulletins. The
 * stages share one set of settings, text stores and findings, and what an early stage reads
 * decides what the later ones do, so their order is fixed. A call read from the logs goes through
 * the filter and then either straight to the drawing or into a waiting list, until the calls to
 * show are known. Findings gather along the way and are ordered and counted by severity once, at
 * the end, whichever stage was the last reached.
 */
#include "check/board_check.h"

#include <algorithm>
#include <optional>

#include "check/bulletin_check.h"
#include "check/config_check.h"
#include "check/log_check.h"
#include "check/open_error.h"
#include "common/console.h"
#include "common/field_letters.h"
#include "config/command_line.h"
#include "layout/column_layout.h"
#include "select/call_filter.h"

namespace mdr {

namespace {

// Never gives kCount: one call alone can't tell whether CALLCOUNT cuts it, so readCalls sets that
// verdict after the last call.
CallVerdict verdictOf(LeftOutBy by) {
  switch (by) {
    case LeftOutBy::kNothing:
      return CallVerdict::kShown;
    case LeftOutBy::kIgnored:
      return CallVerdict::kIgnored;
    case LeftOutBy::kLocal:
      return CallVerdict::kLocal;
    case LeftOutBy::kDate:
      return CallVerdict::kDate;
    case LeftOutBy::kLevel:
      return CallVerdict::kLevel;
  }
  return CallVerdict::kShown;
}

// Good for one run: the counts in the report are added to, not set, and the settings fill up as
// the stages go. The request, the files and the report are held by reference and must outlive it.
class BoardCheck {
 public:
  BoardCheck(const CheckRequest& request, FileSystem& files, CheckReport& report)
      : request_(request), files_(files), report_(report) {}

  void run() {
    if (readCommandLine()) checkConfiguredBoard();
    // Built only now, since the configuration may have named more logs. The configuration comes
    // first, then the logs by node.
    std::vector<std::string> files = {settings_.configPath};
    files.insert(files.end(), settings_.logPaths.begin(), settings_.logPaths.end());
    report_.findings = findings_.inReportOrder(files);
    for (const Finding& finding : report_.findings) {
      // A reference into the report, so the increment below lands there; whatever is neither error
      // nor warning counts as a note.
      size_t& count = finding.severity == Severity::kError     ? report_.errors
                      : finding.severity == Severity::kWarning ? report_.warnings
                                                               : report_.notes;
      ++count;
    }
  }

 private:
  bool readCommandLine();
  void checkConfiguredBoard();
  size_t openLogs(LogCheck& logs, const ConfigCheck& config);
  void readCalls(LogCheck& logs, BulletinCheck& bulletin, bool countsReadAgain);
  void checkBulletinPaths(const ConfigCheck& config);

  const CheckRequest& request_;
  FileSystem& files_;
  CheckReport& report_;
  Findings findings_;
  Settings settings_;
  TextStores stores_;
  bool ansiOnCommandLine_ = false;
  bool asciiOnCommandLine_ = false;
};

// False means mdr would stop here; the error is then already among the findings and the
// configuration is not read.
bool BoardCheck::readCommandLine() {
  CapturedOutput banner;  // mdr's banner and usage text, not the check's
  try {
    mdr::readCommandLine(request_.mdrParameters, request_.programDirectory, settings_, banner);
  } catch (const FatalError& error) {
    findings_.add({Severity::kError, FindingCode::kMdrError, std::nullopt, std::nullopt,
                   "mdr stops with error " + std::to_string(-error.code()) + " (exit status " +
                       std::to_string(exitStatusFor(error.code())) + "): " + mdrMessage(error) +
                       " mdr takes at most four parameters, /CNF=, /LOG=, /ANS= and /ASC=, each "
                       "a name after the \"=\"."});
    return false;
  }
  // Noted before the configuration is read, while a path can only have come from the command line;
  // checkBulletinPaths needs this to tell whether a configuration line is to blame.
  ansiOnCommandLine_ = !settings_.ansiPath.empty();
  asciiOnCommandLine_ = !settings_.asciiPath.empty();
  return true;
}

void BoardCheck::checkConfiguredBoard() {
  report_.configPath = settings_.configPath;
  ConfigCheck config(settings_, stores_, findings_);
  std::optional<ColumnLayout> layout;
  // Stays true only if both the reading and the height and width pass. The layout is built from
  // the settings just read, hence the optional.
  bool read = config.read(files_);
  if (read) {
    layout.emplace(settings_.layout);
    read = config.checkHeightAndWidth(*layout);
  }
  report_.configRead = read;
  // After an error the logs are those named so far, or mdr's default.
  fillDefaults(settings_);
  // Where a shown column counts $CUSTOM texts, and only some calls are shown,
  // the calls are read without them and the ones shown read again with them.
  const bool customShown =
      read && stores_.customBlockSeen &&
      std::any_of(layout->fields().begin(), layout->fields().end(), [](const ColumnField& field) {
        // Both must hold: the field tallies $CUSTOM texts, and its row shows that tally.
        return isCustomTally(fieldLetter(field.letter).tally) &&
               fieldLetter(field.letter).row == RowText::kTally;
      });
  // Only CALLDATE and CALLCOUNT bring the second reading; calls left out for other reasons alone
  // do not. The counts are thus taken in one pass or the other, not in both.
  const bool countsReadAgain = customShown && (settings_.callDate || settings_.callCount != 0);
  LogCheck logs(settings_, stores_, request_.day, customShown && !countsReadAgain,
                request_.concurrency);
  // Opened even when the configuration failed, so that the report still tells which of the logs
  // named so far open.
  const size_t opened = openLogs(logs, config);
  if (!read) {
    logs.reportTo(findings_);
    return;
  }

  // From here on the layout is certain to exist, as a failed read has returned.
  const uint16_t width = static_cast<uint16_t>(layout->totalWidth());
  BulletinCheck bulletin(settings_, *layout, stores_, width, config, findings_);
  config.reportSettings(*layout, width, bulletin.pages().frame());
  bulletin.checkLabels();
  report_.tableWidth = width;
  report_.rowsOnPage = bulletin.pages().rowsOnPage(true);
  if (opened == 0) {
    // The run ends there, with a bulletin only with BLANKLOG.
    report_.pages = 0;
    logs.reportTo(findings_);
    if (settings_.blankLog) {
      checkBulletinPaths(config);
      bulletin.drawEmptyBulletin();
      report_.pages = bulletin.pages().pagesBegun();
    }
    return;
  }
  // The calls come first, as they are what the pages are made of; pages are counted only after
  // finish.
  readCalls(logs, bulletin, countsReadAgain);
  checkBulletinPaths(config);
  bulletin.finish();
  report_.pages = bulletin.pages().pagesBegun();
}

// Returns how many logs opened. Zero also stands for a failed buffer allocation, and then the
// report lists no logs at all.
size_t BoardCheck::openLogs(LogCheck& logs, const ConfigCheck& config) {
  size_t opened = 0;
  try {
    opened = logs.open(files_);
  } catch (const std::bad_alloc&) {
    config.reportError(FatalError::cannotAllocateBuffer(settings_.bufferSize, "logs"),
                       std::nullopt);
    return 0;
  }
  for (size_t i = 0; i < settings_.logPaths.size(); ++i) {
    LogReport log;
    // Nodes count from 1 and paths from 0, which is why readCalls looks up a path at node - 1.
    log.node = static_cast<uint8_t>(i + 1);
    log.path = settings_.logPaths[i];
    const int error = logs.openError(i);
    log.opened = error == 0;
    if (!log.opened) log.reason = openErrorText(error);
    report_.logs.push_back(log);
    if (log.opened) continue;
    // Tells where the path came from, the configuration line before the others. Only the first log
    // can come from /LOG= or the default; for another without a line the text stays empty and is
    // left off.
    std::string named = config.lineOfLog(i)
                            ? "LOGNAME on line " + std::to_string(*config.lineOfLog(i)) +
                                  " of the configuration names it"
                        : i == 0 && settings_.logOnCommandLine ? "/LOG= names it"
                        : i == 0                               ? "it is mdr's default log"
                                                               : "";
    std::string message = "the log of node " + std::to_string(i + 1) +
                          " does not open: " + *log.reason + (named.empty() ? "" : "; " + named);
    if (log.path.find('#') != std::string::npos)
      message += ". A \"#\" in a path starts no comment: the path is all that follows \"=\"";
    if (log.path.find('"') != std::string::npos) message += ". Quotes around a path are part of it";
    findings_.add({Severity::kWarning, FindingCode::kLogNotOpened, log.path, std::nullopt,
                   std::move(message)});
  }
  if (opened == 0)
    findings_.add({Severity::kWarning, FindingCode::kNoLog, settings_.configPath, std::nullopt,
                   std::string(settings_.logPaths.size() > 1 ? "none of the logs opens"
                                                             : "the log does not open") +
                       ": mdr ends with \"Successful completion [but no callers found].\" and "
                       "exit status 0, and " +
                       (settings_.blankLog ? "writes the \"No Callers Found!\" page"
                                           : "leaves the bulletins as they were")});
  return opened;
}

void BoardCheck::readCalls(LogCheck& logs, BulletinCheck& bulletin, bool countsReadAgain) {
  CallFilter filter(settings_, stores_.ignored, request_.day);
  // The calls shown wait here until the end shows which they are, with
  // CALLCOUNT, or until their $CUSTOM counts are read; otherwise they are
  // shown as they come.
  const bool wait = settings_.callCount != 0 || countsReadAgain;
  std::vector<ShownCall> waiting;
  uint64_t read = 0;
  uint32_t qualifying = 0;  // as wide as mdr's count
  CallPlace place;
  while (const CallerRecord* call = logs.nextCall(place)) {
    ++read;
    const LeftOutBy leftOut = filter.firstFailed(*call);
    // Listed before the filter's answer is acted on, so that calls left out appear too, with their
    // reason.
    if (request_.listCalls)
      report_.calls.push_back({call->node,
                               place.headerLine,
                               std::string(call->name.view()),
                               {call->day, call->month, call->year},
                               call->onHour,
                               call->onMin,
                               verdictOf(leftOut)});
    if (leftOut != LeftOutBy::kNothing) continue;
    ++qualifying;
    // With CALLCOUNT the list is a ring that never outgrows it. With CALLCOUNT = 2 and five
    // qualifying calls, the third overwrites slot (3 - 1) % 2 = 0, the fourth slot 1, the fifth
    // slot 0, leaving 5, 4. Three are skipped, so the rotation below starts at 3 % 2 = 1 and gives
    // 4, 5.
    if (!wait)
      bulletin.show(*call, settings_.logPaths[call->node - 1], place.headerLine);
    else if (settings_.callCount == 0 || waiting.size() < settings_.callCount)
      waiting.push_back({*call, place});
    else
      waiting[(qualifying - 1) % settings_.callCount] = {*call, place};
  }
  logs.reportTo(findings_);
  const CallCountCut cut = cutToCallCount(settings_.callCount, qualifying);
  if (wait) {
    // In the order they were read: the ring of the last CALLCOUNT turned straight.
    if (settings_.callCount != 0 && !waiting.empty())
      std::rotate(waiting.begin(), waiting.begin() + cut.skipped % settings_.callCount,
                  waiting.end());
    // Must come before the drawing, which takes the counts from the waiting calls, and after the
    // cut, so that only calls to be shown are read again.
    if (countsReadAgain) logs.countCustomHits(waiting, files_);
    for (const ShownCall& shown : waiting)
      bulletin.show(shown.call, settings_.logPaths[shown.call.node - 1], shown.place.headerLine);
  }
  uint32_t passed = 0;
  // Turns the first skipped calls among those that passed the filter from shown to count. Six
  // passing with CALLCOUNT = 2 skip four: passed reaches 4 on the fourth, and the last two stay
  // shown. Without listed calls the loop has nothing to do.
  for (CallReport& call : report_.calls)
    if (call.verdict == CallVerdict::kShown && ++passed <= cut.skipped)
      call.verdict = CallVerdict::kCount;
  report_.callsRead = read;
  report_.callsQualifying = qualifying;
  report_.callsShown = cut.shown;
}

// A bulletin whose folder does not exist, or that is a folder, cannot be
// written: mdr stops with error -6 where it creates it.
void BoardCheck::checkBulletinPaths(const ConfigCheck& config) {
  struct Bulletin {
    bool enabled;
    const std::string& path;
    bool onCommandLine;
    const char* key;
  };
  for (const Bulletin& bulletin :
       {Bulletin{settings_.ansiEnabled, settings_.ansiPath, ansiOnCommandLine_, "MDRANSI"},
        Bulletin{settings_.asciiEnabled, settings_.asciiPath, asciiOnCommandLine_, "MDRASCII"}}) {
    if (!bulletin.enabled) continue;
    // Empty for a bare name such as out.ans; the current folder, ".", is then looked at instead.
    std::string folder = bulletin.path.substr(0, fileNameStart(bulletin.path));
    FileStatus status;
    std::string why;
    // A path with no status is no fault in itself, as the bulletin may not exist yet; its folder
    // decides then. An empty reason at the end means nothing was found against the path.
    if (files_.status(bulletin.path, status) == 0 && status.kind == FileKind::kDirectory)
      why = "The path names a folder.";
    else if (int error = files_.status(folder.empty() ? "." : folder, status); error != 0)
      why = "Its folder does not open: " + openErrorText(error) + ".";
    else if (status.kind != FileKind::kDirectory)
      why = "What should be its folder is not a folder.";
    if (why.empty()) continue;
    config.reportError(FatalError::cannotCreate(bulletin.path),
                       bulletin.onCommandLine ? std::nullopt : config.lineOfKey(bulletin.key), why);
  }
}

}  // namespace

// The day and whether calls are listed are set ahead of the run, so they stand in the report even
// when the command line fails.
CheckReport checkBoard(const CheckRequest& request, FileSystem& files) {
  CheckReport report;
  report.day = request.day;
  report.callsListed = request.listCalls;
  BoardCheck(request, files, report).run();
  return report;
}

}  // namespace mdr
