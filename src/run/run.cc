#include "run/run.h"

#include <algorithm>
#include <new>
#include <optional>

#include "common/fatal.h"
#include "common/line_reader.h"
#include "common/page_state.h"
#include "common/settings.h"
#include "common/totals_table.h"
#include "config/config_reader.h"
#include "config/string_blocks.h"
#include "config/text_stores.h"
#include "draw/caller_row.h"
#include "draw/page_frame.h"
#include "draw/summary_rows.h"
#include "layout/column_layout.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "log/node_merge.h"
#include "output/output_streams.h"
#include "run/call_feed.h"
#include "run/command_line.h"
#include "run/resume_points.h"

namespace mdr {

namespace {

constexpr size_t kConfigBlock = 5120;

// Threads that read the logs of a multi-node board ahead of the merge in the
// counting pass: reading is nearly all of that pass and the merge little, so
// a few are enough. (The output pass has three threads busy already, and
// drawing, not reading, is what it waits for.)
unsigned readAheadThreads(Concurrency concurrency) {
  return concurrency.threaded() ? std::min(concurrency.threads, 4u) : 0;
}

class Run {
 public:
  Run(const std::vector<std::string>& parameters, const RunEnvironment& environment)
      : parameters_(parameters), environment_(environment), console_(environment.console) {}

  int execute() {
    try {
      runToEnd();
      return 0;
    } catch (const FatalError& error) {
      // The bulletins of the earlier run stay as they were.
      if (outputs_) outputs_->discard();
      printFatalMessage(error, console_);
      return exitStatusFor(error.code());
    }
  }

 private:
  void runToEnd();
  void readConfiguration();
  bool qualifies(const CallerRecord& call) const;
  struct OutputStart {
    const CallerRecord* first;  // the first call for the output pass, if any
    bool countKnown;            // whether callsToShow_ holds how many calls are shown
  };
  OutputStart countingPass(NodeMerge& merge, const CallReader& outputParser);
  void outputPass(OutputStart start, NodeMerge& merge, PageFrame& frame, const RowContext& rows);
  void finish(const char* message);

  const std::vector<std::string>& parameters_;
  const RunEnvironment& environment_;
  Console& console_;
  Settings settings_;
  TextStores stores_;
  std::optional<OutputStreams> outputs_;
  PageState page_;
  TotalsTable totals_;
  // Wider than the board's own 16-bit counters, which a busy board outgrows:
  // past 65535 calls they would skip the wrong calls and end the listing with
  // a "No Callers Found!" page.
  uint32_t skipCount_ = 0;
  uint32_t callsToShow_ = 0;
};

void Run::readConfiguration() {
  LineReader config(kConfigBlock);
  if (!config.open(settings_.configPath)) throw FatalError::cannotOpenConfig(settings_.configPath);
  console_.printPathLine("Configuration File : ", settings_.configPath);
  if (std::optional<std::string> header = readKeySection(config, settings_))
    readStringBlocks(config, std::move(*header), stores_);
}

bool Run::qualifies(const CallerRecord& call) const {
  if (stores_.ignored.size() > 0 && stores_.ignored.contains(call.name.view())) return false;
  if (!settings_.local && call.isLocal) return false;
  const Date& today = environment_.today;
  if (settings_.callDate &&
      (call.day != today.day || call.month != today.month || call.year != today.year))
    return false;
  return call.level <= settings_.security;
}

void Run::finish(const char* message) {
  // Success is reported only once the bulletins are in place.
  if (outputs_) outputs_->commit();
  console_.print(message);
}

void Run::runToEnd() {
  if (!readCommandLine(parameters_, environment_.programDirectory, settings_, console_)) return;
  readConfiguration();

  if (settings_.height < 5) throw FatalError::heightTooSmall(settings_.height);
  ColumnLayout layout(settings_.layout);
  uint64_t width = layout.totalWidth();
  if (width < 17 || width > 255)
    throw FatalError::badTableWidth(static_cast<uint16_t>(width > 65535 ? 65535 : width));
  const uint16_t tableWidth = static_cast<uint16_t>(width);
  fillDefaults(settings_);

  outputs_.emplace(settings_);
  RowBuffers rowBuffers;
  RowContext rows{settings_, layout, stores_, *outputs_, rowBuffers};
  PageFrame frame(rows, tableWidth);

  const auto& logs = settings_.logPaths;
  console_.printPathLine(logs.size() > 1 ? "System Log Files   : " : "System Log File    : ",
                         logs.front());
  for (size_t i = 1; i < logs.size(); ++i) console_.printPathLine(std::string(21, ' '), logs[i]);

  ParserOptions options;
  options.ignoreQwk = settings_.ignoreQwk;
  options.rating = settings_.rating;
  // The counting pass reads only what decides which calls are shown; levels
  // only matter when some are left out.
  LogSkimmer skimmer(settings_.security < 32767);
  if (stores_.customBlockSeen) {
    options.customSearches.emplace();
    for (size_t k = 0; k < 26; ++k) (*options.customSearches)[k] = stores_.custom[k].search;
  }
  LogParser outputParser(options);
  NodeMerge merge(environment_.method.outputPassFromTheTop
                      ? static_cast<const CallReader&>(outputParser)
                      : skimmer);
  size_t opened;
  try {
    opened = merge.open(logs);
  } catch (const std::bad_alloc&) {
    throw FatalError::cannotAllocateBuffer(settings_.bufferSize, "logs");
  }
  if (opened == 0) {
    if (settings_.blankLog) {
      outputs_->open(console_, environment_.method.concurrency);
      frame.drawEmptyBulletin(page_);
    } else {
      outputs_.reset();
    }
    finish("\nSuccessful completion [but no callers found].\n");
    return;
  }

  OutputStart start = countingPass(merge, outputParser);
  outputs_->open(console_, environment_.method.concurrency);
  outputPass(start, merge, frame, rows);
  finish("\nSuccessful completion.\n");
}

// Rather than read the logs from the top again, the output pass starts where
// the first call it shows was found, or shortly before. Every call before that
// would only be passed over, and the bulletin comes out the same.
Run::OutputStart Run::countingPass(NodeMerge& merge, const CallReader& outputParser) {
  merge.readAhead(readAheadThreads(environment_.method.concurrency));
  if (settings_.callCount == 0 && !environment_.method.outputPassFromTheTop) {
    // Every qualifying call is shown: there is nothing to count, only the
    // first of them to find. The page that ends with the last call is told by
    // looking one call ahead.
    while (const CallerRecord* call = merge.nextCall()) {
      if (!qualifies(*call)) continue;
      // As if this pass had read on to the end: the calls the board adds from
      // now on belong to the next run.
      merge.limitToCurrentLengths();
      return {merge.resume(merge.checkpoint(), outputParser), false};
    }
    return {nullptr, false};
  }

  uint32_t qualifying = 0;
  ResumePoints points;
  while (const CallerRecord* call = merge.nextCall()) {
    if (!qualifies(*call)) continue;
    ++qualifying;
    if (points.wants(qualifying)) points.keep(qualifying, merge.checkpoint());
  }
  if (settings_.callCount == 0 || settings_.callCount >= qualifying) {
    callsToShow_ = qualifying;
  } else {
    skipCount_ = qualifying - settings_.callCount;
    callsToShow_ = settings_.callCount;
  }
  merge.rewind();
  if (environment_.method.outputPassFromTheTop) return {merge.nextCall(), true};
  if (callsToShow_ == 0) return {nullptr, true};
  uint32_t firstShown = skipCount_ + 1;
  const ResumePoints::Point* point = points.atOrBefore(firstShown);
  if (point == nullptr) return {merge.nextCall(), true};
  skipCount_ = firstShown - point->number;
  return {merge.resume(point->checkpoint, outputParser), true};
}

void Run::outputPass(OutputStart start, NodeMerge& merge, PageFrame& frame,
                     const RowContext& rows) {
  OutputStreams& out = *outputs_;
  // The logs are read in a thread of their own, ahead of the drawing.
  const CallerRecord* pending = start.first;
  bool ended = start.first == nullptr;
  CallFeed feed(
      [&]() -> const CallerRecord* {
        if (ended) return nullptr;
        const CallerRecord* call = pending != nullptr ? pending : merge.nextCall();
        pending = nullptr;
        while (call != nullptr && !qualifies(*call)) call = merge.nextCall();
        ended = call == nullptr;
        return call;
      },
      environment_.method.concurrency);
  const CallerRecord* call = feed.next();
  auto nextQualifying = [&] { call = feed.next(); };
  int rowsLeft = 0;  // 0: no page is open
  while (call != nullptr) {
    if (skipCount_ > 0) {
      --skipCount_;
      nextQualifying();
      continue;
    }
    ++page_.shownCount;
    totals_.add(*call, minutesOnline(*call));
    if (rowsLeft == 0) rowsLeft = frame.startPage(true, page_);
    drawCallerRow(rows, *call, page_.shownCount);
    --rowsLeft;
    if (rowsLeft == 4 && settings_.totals) {
      drawTotalsRow(rows, totals_, page_);
      rowsLeft -= 2;
    }
    bool lookedAhead = false;
    if (rowsLeft == 2) {
      bool last;
      if (start.countKnown) {
        last = page_.shownCount == callsToShow_;
      } else {
        nextQualifying();  // the row is drawn: its slot may take the next call
        lookedAhead = true;
        last = call == nullptr;
      }
      frame.drawFooter(last ? FooterKind::kFinal : FooterKind::kIntermediate, page_);
      out.writeAnsi("\x01");
      out.writeAscii("\x01");
      page_.phase = PagePhase::kLater;
      rowsLeft = 0;
    }
    if (!lookedAhead) nextQualifying();
  }

  if (page_.shownCount == 0) frame.drawEmptyBulletin(page_);
  if (rowsLeft != 0) {
    page_.phase = PagePhase::kClosing;
    if (settings_.totals) {
      drawTotalsRow(rows, totals_, page_);
      rowsLeft -= 2;
    }
    frame.drawFooter(FooterKind::kFinal, page_);
    out.endLine();
    if (out.ansiEnabled() && settings_.fancy && rowsLeft > 2) {
      // Erase what the longer page before left below this one's footer.
      if (!settings_.ansiCr) out.writeAnsi(" ");
      if (out.colour().background != 0) {
        out.writeAnsi("\x1B[40m");
        out.colour().background = 0;
      }
      for (int line = 0; line < rowsLeft - 3; ++line) out.writeAnsi("\x1B[K\x1B[B");
      out.writeAnsi("\x1B[K");
    }
    out.writeAnsi("\x01");
    out.writeAscii("\x01");
  }
  out.writeAnsi("\x1B[0m");
}

}  // namespace

int runMdr(const std::vector<std::string>& parameters, const RunEnvironment& environment) {
  return Run(parameters, environment).execute();
}

}  // namespace mdr
