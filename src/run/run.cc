#include "run/run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "common/fatal.h"
#include "common/line_reader.h"
#include "common/settings.h"
#include "config/command_line.h"
#include "config/config_reader.h"
#include "config/string_blocks.h"
#include "config/text_stores.h"
#include "draw/page_writer.h"
#include "layout/column_layout.h"
#include "log/counting_calls.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "log/node_merge.h"
#include "log/threaded_counting.h"
#include "output/output_streams.h"
#include "run/call_feed.h"
#include "run/resume_points.h"
#include "select/call_filter.h"

namespace mdr {

namespace {

constexpr size_t kConfigBlock = 5120;

// How the output pass shares its threads. One takes the calls and one pages
// them; the two that write the bytes mostly wait for the system, so they are
// not counted. The rest draw ahead, and past two drawers some read the logs
// ahead too, as parsing the calls costs about as much as drawing them.
// Measured on four cores: two drawers beat none by a fifth, one alone was
// slower than none, and a reader beside them slower again.
struct OutputThreads {
  unsigned readers = 0;
  unsigned drawers = 0;
};
OutputThreads outputThreads(Concurrency work) {
  const unsigned rest = work.threads > 2 ? work.threads - 2 : 0;
  if (rest < 2) return {};
  const unsigned readers = (rest - 2) / 2;
  return {readers, rest - readers};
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
  bool qualifies(const CallerRecord& call) const { return filter_.qualifies(call); }
  // Returns the first call for the output pass, if any.
  const CallerRecord* countingPass(NodeMerge& merge, const CallReader& countingReader,
                                   const CallReader& outputParser);
  std::unique_ptr<CountingCalls> countingCalls(NodeMerge& merge, const CallReader& reader);
  void outputPass(const CallerRecord* first, NodeMerge& merge, PageWriter& pages);
  void finish(const char* message);

  const std::vector<std::string>& parameters_;
  const RunEnvironment& environment_;
  Console& console_;
  Settings settings_;
  TextStores stores_;
  CallFilter filter_{settings_, stores_.ignored, environment_.today};
  std::optional<OutputStreams> outputs_;
  // The threads the logs' size earns, from the logs' opening on.
  Concurrency work_;
  uint16_t tableWidth_ = 0;
  // Wider than the board's own 16-bit counters, which a busy board outgrows:
  // past 65535 calls they would skip the wrong calls and end the listing with
  // a "No Callers Found!" page.
  uint32_t skipCount_ = 0;
};

void Run::readConfiguration() {
  LineReader config(kConfigBlock);
  if (!config.open(environment_.files, settings_.configPath))
    throw FatalError::cannotOpenConfig(settings_.configPath);
  console_.printPathLine("Configuration File : ", settings_.configPath);
  try {
    if (std::optional<std::string> header = readKeySection(config, settings_))
      readStringBlocks(config, std::move(*header), stores_);
  } catch (const FatalError&) {
    // What a failed read cut short is no fault of the file's text.
    if (!config.failed()) throw;
  }
  if (config.failed()) throw FatalError::cannotOpenConfig(settings_.configPath);
}

void Run::finish(const char* message) {
  // Success is reported only once the bulletins are in place.
  if (outputs_) outputs_->commit();
  console_.print(message);
}

void Run::runToEnd() {
  if (!readCommandLine(parameters_, environment_.programDirectory, settings_, console_)) return;
  readConfiguration();

  if (settings_.height < PageWriter::kLeastHeight)
    throw FatalError::heightTooSmall(settings_.height);
  ColumnLayout layout(settings_.layout);
  uint64_t width = layout.totalWidth();
  if (width < 17 || width > 255)
    throw FatalError::badTableWidth(static_cast<uint16_t>(width > 65535 ? 65535 : width));
  tableWidth_ = static_cast<uint16_t>(width);
  fillDefaults(settings_);

  outputs_.emplace(settings_);
  RowBuffers rowBuffers;
  RowContext rows{settings_, layout, stores_, *outputs_, rowBuffers};
  PageWriter pages(rows, tableWidth_);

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
  const CallReader& countingReader = environment_.method.outputPassFromTheTop
                                         ? static_cast<const CallReader&>(outputParser)
                                         : skimmer;
  NodeMerge merge(countingReader);
  size_t opened;
  try {
    opened = merge.open(environment_.files, logs);
  } catch (const std::bad_alloc&) {
    throw FatalError::cannotAllocateBuffer(settings_.bufferSize, "logs");
  }
  if (opened == 0) {
    if (settings_.blankLog) {
      outputs_->open(console_, environment_.files, work_);
      pages.drawEmptyBulletin();
    } else {
      outputs_.reset();
    }
    finish("\nSuccessful completion [but no callers found].\n");
    return;
  }

  // The calls the board adds from now on belong to the next run.
  merge.limitToCurrentLengths();
  work_ = environment_.method.concurrency.forBytes(merge.bytesLeft());
  const CallerRecord* first = countingPass(merge, countingReader, outputParser);
  outputs_->open(console_, environment_.files, work_);
  outputPass(first, merge, pages);
  finish("\nSuccessful completion.\n");
}

std::unique_ptr<CountingCalls> Run::countingCalls(NodeMerge& merge, const CallReader& reader) {
  CallTest filter = [this](const CallerRecord& call) { return qualifies(call); };
  if (work_.threaded()) {
    try {
      return std::make_unique<ThreadedCounting>(environment_.files, merge.logs(), reader, filter,
                                                work_.threads, work_.chunkBytes);
    } catch (const std::system_error&) {
      // No threads to be had: the merge counts in this one.
    }
  }
  return std::make_unique<MergedCounting>(merge, filter);
}

// Rather than read the logs from the top again, the output pass starts where
// the first call it shows was found, or shortly before. Every call before that
// would only be passed over, and the bulletin comes out the same.
const CallerRecord* Run::countingPass(NodeMerge& merge, const CallReader& countingReader,
                                      const CallReader& outputParser) {
  std::unique_ptr<CountingCalls> calls = countingCalls(merge, countingReader);
  bool shown = false;
  if (settings_.callCount == 0 && !environment_.method.outputPassFromTheTop) {
    // Every qualifying call is shown: there is nothing to count, only the
    // first of them to find.
    while (calls->next(shown)) {
      if (!shown) continue;
      MergeCheckpoint first = calls->checkpoint();
      calls.reset();  // its threads end before the merge reads again
      return merge.resume(first, outputParser);
    }
    return nullptr;
  }

  uint32_t qualifying = 0;
  ResumePoints points;
  while (calls->next(shown)) {
    if (!shown) continue;
    ++qualifying;
    if (points.wants(qualifying)) points.keep(qualifying, calls->checkpoint());
  }
  calls.reset();
  const CallCountCut cut = cutToCallCount(settings_.callCount, qualifying);
  skipCount_ = cut.skipped;
  const uint32_t callsToShow = cut.shown;
  merge.rewind();
  if (environment_.method.outputPassFromTheTop) return merge.nextCall();
  if (callsToShow == 0) return nullptr;
  uint32_t firstShown = skipCount_ + 1;
  const ResumePoints::Point* point = points.atOrBefore(firstShown);
  if (point == nullptr) return merge.nextCall();
  skipCount_ = firstShown - point->number;
  return merge.resume(point->checkpoint, outputParser);
}

void Run::outputPass(const CallerRecord* first, NodeMerge& merge, PageWriter& pages) {
  // The logs are read ahead in threads of their own, in chunks small enough
  // that whole calls read ahead weigh little; the calls to show are taken in a
  // thread of their own too, and their rows drawn ahead in others.
  const OutputThreads threads = outputThreads(work_);
  if (threads.readers > 0) merge.readAhead(threads.readers, work_.chunkBytes / 8);
  const CallerRecord* pending = first;
  bool ended = first == nullptr;
  CallFeed feed(
      [&]() -> const CallerRecord* {
        for (;;) {
          if (ended) return nullptr;
          const CallerRecord* call = pending != nullptr ? pending : merge.nextCall();
          pending = nullptr;
          while (call != nullptr && !qualifies(*call)) call = merge.nextCall();
          ended = call == nullptr;
          if (ended || skipCount_ == 0) return call;
          --skipCount_;
        }
      },
      work_, &pages, tableWidth_, pages.rowsPerPage() >= 1 ? threads.drawers : 0);
  while (const CallFeed::Batch* batch = feed.next())
    if (!pages.showDrawn(batch->drawn))
      for (const CallerRecord& call : batch->calls) pages.show(call);
  pages.finish();
}

}  // namespace

int runMdr(const std::vector<std::string>& parameters, const RunEnvironment& environment) {
  return Run(parameters, environment).execute();
}

}  // namespace mdr
