// The hot paths of reading logs, each alone: line pieces, the one-pass text
// search, the anchor search that skims, and a whole call read both ways.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "common/settings.h"
#include "log/anchor_search.h"
#include "log/line_classifier.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"

namespace mdr {
namespace {

// A few MiB of typical calls, written once to a temporary file.
class SampleLog {
 public:
  // Each call is ten lines: a header, the eight bodies and a logoff. The file gets the same bytes
  // as text(), so benchmarks reading the file use text().size() as the amount read.
  SampleLog() {
    static const char* const kBodies[] = {
        "22-Dec-26 14:05  level = 20\r\n",
        "22-Dec-26 14:05  Alias : Countess\r\n",
        "22-Dec-26 14:07  Message entered on board 3\r\n",
        "22-Dec-26 14:12  Download-Z C:\\FILES\\GAMES\\TETRIS.ZIP\r\n",
        "22-Dec-26 14:13  Message read in area 5\r\n",
        "22-Dec-26 14:14  Door game opened: Lunar Trader\r\n",
        "22-Dec-26 14:20  Upload-Z   C:\\UPLOADS\\NEWS.TXT\r\n",
        "22-Dec-26 14:21  File list viewed in area 6\r\n",
    };
    // The size is checked only between calls, so the text passes 8 MiB by less than one call and
    // ends in a complete line.
    for (int call = 0; text_.size() < (8u << 20); ++call) {
      text_ += "22-Dec-26 14:05  Ada Byteworth online at 28800 baud\r\n";
      // Each call holds all eight bodies but starts one further on than the call before. Call 3
      // begins with the download and ends with the message entered, so times can run backwards
      // within a call.
      for (int line = 0; line < 8; ++line) text_ += kBodies[(call + line) % 8];
      text_ += "22-Dec-26 14:31  User offline (Carrier lost)\r\n";
    }
    // The process id keeps two runs at the same time from overwriting or removing each other's
    // file.
    path_ = (std::filesystem::temp_directory_path() / ("mdr-perf-" + std::to_string(getpid())))
                .string();
    FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(text_.data(), 1, text_.size(), file);
    std::fclose(file);
  }
  ~SampleLog() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string path_;
};

// Built at the first call and shared from then on. The destructor removes the file at normal exit,
// so the benchmarks must leave it in place.
const SampleLog& sample() {
  static SampleLog log;
  return log;
}

void BM_LinePieces(benchmark::State& state) {
  for (auto _ : state) {
    NativeFileSystem files;
    LineReader reader;
    reader.open(files, sample().path());
    std::string_view line;
    size_t lines = 0;
    while (reader.next(line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample().text().size()));
}
BENCHMARK(BM_LinePieces);

void BM_ClassifyBodyLines(benchmark::State& state) {
  LineClassifier classifier;
  std::string_view text = sample().text();
  for (auto _ : state) {
    size_t kinds = 0;
    for (size_t start = 0; start < text.size();) {
      // The text must end in a newline. Without one, find would return npos, the + 1 would wrap to
      // 0 and the loop would start over without end.
      size_t end = text.find('\n', start) + 1;
      kinds +=
          static_cast<size_t>(classifier.classifyBodyLine(text.substr(start, end - start)).kind);
      start = end;
    }
    benchmark::DoNotOptimize(kinds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ClassifyBodyLines);

void BM_AnchorSearch(benchmark::State& state) {
  AnchorSearch search(LogSkimmer::bodyAnchors(false));
  const std::string& text = sample().text();
  for (auto _ : state) {
    size_t hits = 0;
    for (size_t at = search.find(text.data(), 0, text.size()); at != std::string::npos;
         at = search.find(text.data(), at + 1, text.size()))
      ++hits;
    benchmark::DoNotOptimize(hits);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnchorSearch);

// Both readers run through this one loop, so their figures compare directly. One const reader
// serves all iterations, while the log is opened anew for each, so every pass covers the whole
// file.
template <typename Reader>
void readCalls(benchmark::State& state, const Reader& reader) {
  for (auto _ : state) {
    NativeFileSystem files;
    LineReader log;
    log.open(files, sample().path());
    CallerRecord slot = startOfRunRecord(1);
    size_t calls = 0;
    while (reader.readCall(log, slot)) ++calls;
    benchmark::DoNotOptimize(calls);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample().text().size()));
}

void BM_ParseCalls(benchmark::State& state) {
  ParserOptions options;
  options.rating = kDefaultRating;
  readCalls(state, LogParser(options));
}
BENCHMARK(BM_ParseCalls);

void BM_SkimCalls(benchmark::State& state) {
  readCalls(state, LogSkimmer(state.range(0) != 0));
}
// Runs twice, reported as levels:0 and levels:1; the skimmer is built with false for the first and
// true for the second.
BENCHMARK(BM_SkimCalls)->Arg(0)->Arg(1)->ArgName("levels");

}  // namespace
}  // namespace mdr
