// The log readers and the node merge on arbitrary bytes. The input is
//   two bytes of options, then 1 to 4 logs separated by kMarker.
// What must hold, as the run relies on it:
//  - the skimmer of the counting pass reads every call as the parser does, in
//    the fields it promises, and leaves each call where the parser does;
//  - every call moves the reader on: a call that the next header cuts short
//    steps back over that header only;
//  - the merge delivers the calls a plain merge of the logs read one by one
//    gives, and after a rewind delivers them again, field for field, even when
//    the logs have grown between the passes, as a busy board's do;
//  - a merge that is told part way that the logs end where they end now
//    delivers the same calls;
//  - a second pass resumed at a checkpoint of a skimming first pass delivers
//    exactly the calls that followed that checkpoint.
// The logs are files in memory, and everything runs in this one thread;
// threads_fuzz reads them ahead in threads.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "call_snapshots.h"
#include "common/caller_record.h"
#include "common/line_reader.h"
#include "common/memory_file_system.h"
#include "fuzz_support.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "log/node_merge.h"

namespace {

using mdr::fuzz::expectCalls;
using mdr::fuzz::fail;
using mdr::fuzz::skimmedFields;
using mdr::fuzz::snapshot;

constexpr std::string_view kMarker = "\n==LOG==\n";
constexpr size_t kMaxLogs = 4;
// Ample for any input libFuzzer makes; a reader that never ends is a finding.
constexpr size_t kMaxCalls = 1'000'000;

// Option bits of the first byte.
constexpr uint8_t kIgnoreQwk = 0x01;
constexpr uint8_t kRatingBits = 0x06;  // which of kRatings
constexpr uint8_t kCustomTexts = 0x08;
constexpr uint8_t kGrowBetweenPasses = 0x10;  // the last part is appended to every log
constexpr uint8_t kEmptyMeansMissing = 0x20;  // an empty log part names no file
constexpr uint8_t kBlockBits = 0xC0;          // which of kBlockSizes the plain reading uses
// The second byte: bit 0 has the skimmer read levels, the rest picks the
// checkpoint the second pass resumes at, and the call after which the first
// pass is told that the logs end where they end now.
constexpr uint8_t kReadLevels = 0x01;

constexpr std::array<const char*, 4> kRatings = {"BLAMCDJIHFGEK", "ABCDEFGHIJKLM", "MLKJIHGFEDCBA",
                                                 "GEKBLAMCDJIHF"};
// The plain reading takes small blocks, so that lines cross block ends where
// the merge's large blocks do not.
constexpr std::array<size_t, 4> kBlockSizes = {508, 509, 1000, 4096};

mdr::ParserOptions optionsFrom(uint8_t flags) {
  mdr::ParserOptions options;
  options.ignoreQwk = (flags & kIgnoreQwk) != 0;
  options.rating = kRatings[(flags & kRatingBits) >> 1];
  if (flags & kCustomTexts) {
    auto& searches = options.customSearches.emplace();
    searches[0] = "Download-";  // a body text of its own
    searches[1] = "";           // an empty search text is in every line
    searches[2] = "online";     // in headers, which are never searched
    searches[12] = "\x1B[";     // what a hostile caller would type
    searches[25] = " ";
  }
  return options;
}

// Readers hold no state of their own between calls: each is built once, on
// first use, rather than in every execution.
const mdr::LogParser& parserFor(uint8_t flags) {
  constexpr uint8_t kParserBits = kIgnoreQwk | kRatingBits | kCustomTexts;
  static std::array<std::unique_ptr<mdr::LogParser>, kParserBits + 1> parsers;
  std::unique_ptr<mdr::LogParser>& parser = parsers[flags & kParserBits];
  if (!parser) parser = std::make_unique<mdr::LogParser>(optionsFrom(flags));
  return *parser;
}

const mdr::LogSkimmer& skimmerFor(bool withLevel) {
  static const mdr::LogSkimmer withLevels(true), withoutLevels(false);
  return withLevel ? withLevels : withoutLevels;
}

void checkShownTexts(const mdr::CallerRecord& call, size_t logCount) {
  auto shown = [](std::string_view text, size_t limit) {
    if (text.size() > limit) return false;
    for (char c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
  };
  if (!shown(call.name.view(), 79) || !shown(call.alias.view(), 79))
    fail("a name or alias too long or holding a control byte");
  if (call.name.view().starts_with(' ')) fail("a name that begins with a blank");
  if (!shown(call.ulFile.view(), 12) || !shown(call.dlFile.view(), 12) ||
      !shown(call.lastFile.view(), 12))
    fail("a file name too long or holding a control byte");
  if (call.outcome < 'A' || call.outcome > 'M') fail("an outcome outside A to M");
  if (call.node < 1 || call.node > logCount) fail("a node number outside the logs");
}

// The skimmer and the parser side by side over one log.
void compareReaders(mdr::FileSystem& files, const mdr::LogParser& parser,
                    const mdr::LogSkimmer& skimmer, bool withLevel, const std::string& path,
                    size_t node, size_t blockSize) {
  mdr::LineReader parsed(blockSize), skimmed;
  if (!parsed.open(files, path) || !skimmed.open(files, path)) return;
  mdr::CallerRecord parsedCall = mdr::startOfRunRecord(static_cast<uint8_t>(node));
  mdr::CallerRecord skimmedCall = parsedCall;
  for (size_t calls = 0;; ++calls) {
    const uint64_t start = parsed.position();
    bool found = parser.readCall(parsed, parsedCall);
    if (skimmer.readCall(skimmed, skimmedCall) != found)
      fail("the skimmer and the parser disagree on whether call " + std::to_string(calls + 1) +
           " of node " + std::to_string(node) + " is there");
    if (skimmed.position() != parsed.position())
      fail("the skimmer leaves call " + std::to_string(calls + 1) + " of node " +
           std::to_string(node) + " at " + std::to_string(skimmed.position()) + ", the parser at " +
           std::to_string(parsed.position()));
    if (!found) return;
    if (parsed.position() <= start)
      fail("call " + std::to_string(calls + 1) + " of node " + std::to_string(node) +
           " ends where it starts");
    if (skimmedFields(skimmedCall, withLevel) != skimmedFields(parsedCall, withLevel))
      fail("the skimmer reads call " + std::to_string(calls + 1) + " of node " +
           std::to_string(node) + " otherwise than the parser");
    if (calls > kMaxCalls) fail("a log that never ends");
  }
}

struct Pending {
  mdr::CallerRecord call;
  std::string bytes;
};

// What the merge must deliver: each log read on its own, then the earliest
// head taken each time, the lower node first on equal times.
std::vector<Pending> plainMerge(mdr::FileSystem& files, const mdr::LogParser& parser,
                                const std::vector<std::string>& paths, size_t blockSize) {
  std::vector<std::vector<Pending>> perNode(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    mdr::LineReader reader(blockSize);
    if (!reader.open(files, paths[i])) continue;
    mdr::CallerRecord slot = mdr::startOfRunRecord(static_cast<uint8_t>(i + 1));
    while (parser.readCall(reader, slot)) perNode[i].push_back({slot, snapshot(slot)});
  }
  if (paths.size() == 1) return perNode[0];
  auto key = [](const mdr::CallerRecord& c) {
    return std::tie(c.year, c.month, c.day, c.onHour, c.onMin);
  };
  std::vector<size_t> next(paths.size(), 0);
  std::vector<Pending> calls;
  for (;;) {
    size_t best = paths.size();
    for (size_t i = 0; i < paths.size(); ++i) {
      if (next[i] >= perNode[i].size()) continue;
      if (best == paths.size() ||
          key(perNode[i][next[i]].call) < key(perNode[best][next[best]].call))
        best = i;
    }
    if (best == paths.size()) return calls;
    calls.push_back(perNode[best][next[best]++]);
  }
}

// Every call left, each checked; after the `limitedAt`th the logs end where they end now.
std::vector<std::string> fullPass(mdr::NodeMerge& merge, size_t logCount, size_t limitedAt = 0) {
  std::vector<std::string> calls;
  while (const mdr::CallerRecord* call = merge.nextCall()) {
    checkShownTexts(*call, logCount);
    calls.push_back(snapshot(*call));
    if (calls.size() == limitedAt) merge.limitToCurrentLengths();
    if (calls.size() > kMaxCalls) fail("the merge does not end");
  }
  if (merge.nextCall() != nullptr) fail("a finished merge delivered another call");
  return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const uint8_t second = data[1];
  const bool withLevel = (second & kReadLevels) != 0;
  std::vector<std::string_view> parts =
      mdr::fuzz::splitAt(mdr::fuzz::asText(data + 2, size - 2), kMarker, kMaxLogs + 1);
  std::string_view growth;
  if ((flags & kGrowBetweenPasses) && parts.size() > 1) {
    growth = parts.back();
    parts.pop_back();
  }
  if (parts.size() > kMaxLogs) parts.resize(kMaxLogs);

  mdr::MemoryFileSystem files;
  std::vector<std::string> paths;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string path = "node" + std::to_string(i + 1) + ".log";
    if (!parts[i].empty() || !(flags & kEmptyMeansMissing)) files.put(path, parts[i]);
    paths.push_back(path);
  }
  const size_t blockSize = kBlockSizes[(flags & kBlockBits) >> 6];

  const mdr::LogParser& parser = parserFor(flags);
  const mdr::LogSkimmer& skimmer = skimmerFor(withLevel);
  for (size_t i = 0; i < paths.size(); ++i)
    compareReaders(files, parser, skimmer, withLevel, paths[i], i + 1, blockSize);
  const std::vector<Pending> expected = plainMerge(files, parser, paths, blockSize);
  std::vector<std::string> expectedBytes;
  for (const Pending& call : expected) expectedBytes.push_back(call.bytes);

  // Both first passes run before the logs grow; both second passes after.
  mdr::NodeMerge parsing(parser);
  parsing.open(files, paths);
  const size_t limitedAt = second % (expected.size() + 1);
  expectCalls(fullPass(parsing, paths.size(), limitedAt), expectedBytes, 0, "the merge");

  mdr::NodeMerge skimming(skimmer);
  skimming.open(files, paths);
  std::vector<mdr::MergeCheckpoint> checkpoints;
  size_t skimmedCalls = 0;
  while (const mdr::CallerRecord* call = skimming.nextCall()) {
    if (skimmedCalls >= expected.size() ||
        skimmedFields(*call, withLevel) != skimmedFields(expected[skimmedCalls].call, withLevel))
      fail("the skimming merge differs at call " + std::to_string(skimmedCalls + 1));
    ++skimmedCalls;
    checkpoints.push_back(skimming.checkpoint());
  }
  if (skimmedCalls != expected.size()) fail("the skimming merge misses calls");

  if (!growth.empty())
    for (const std::string& path : paths)
      if (mdr::FileStatus status; files.status(path, status) == 0) files.append(path, growth);

  parsing.rewind();
  expectCalls(fullPass(parsing, paths.size()), expectedBytes, 0, "the second pass");

  skimming.rewind();
  if (checkpoints.empty()) {
    if (skimming.nextCall() != nullptr) fail("a rewound merge of no calls delivered one");
    return 0;
  }
  const size_t resumeAt = (second >> 1) % checkpoints.size();
  const mdr::CallerRecord* resumed = skimming.resume(checkpoints[resumeAt], parser);
  if (resumed == nullptr) fail("no call at the checkpoint resumed");
  checkShownTexts(*resumed, paths.size());
  if (snapshot(*resumed) != expected[resumeAt].bytes)
    fail("the call resumed at checkpoint " + std::to_string(resumeAt + 1) + " differs");
  expectCalls(fullPass(skimming, paths.size()), expectedBytes, resumeAt + 1, "the resumed pass");
  return 0;
}
