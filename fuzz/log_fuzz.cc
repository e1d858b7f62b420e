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
//  - read ahead in threads, a merge delivers the same calls and checkpoints,
//    and carries on alike when it is taken back from its threads part way;
//  - a second pass resumed at a checkpoint of a skimming first pass delivers
//    exactly the calls that followed that checkpoint.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "fuzz_support.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "log/node_merge.h"

namespace {

using mdr::fuzz::fail;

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
// checkpoint the second pass resumes at.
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

template <typename T>
void addBytes(std::string& bytes, const T& value) {
  char raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  bytes.append(raw, sizeof value);
}

void addText(std::string& bytes, std::string_view text) {
  bytes += std::to_string(text.size());
  bytes += ':';
  bytes += text;
}

// Every field of a call, as bytes, so that two calls compare in one step.
std::string snapshot(const mdr::CallerRecord& call) {
  std::string bytes;
  for (std::string_view text : {call.name.view(), call.alias.view(), call.ulFile.view(),
                                call.dlFile.view(), call.lastFile.view()})
    addText(bytes, text);
  addBytes(bytes, call.outcome);
  addBytes(bytes, call.customHits);
  addBytes(bytes, call.enteredCount);
  addBytes(bytes, call.ulCount);
  addBytes(bytes, call.dlCount);
  addBytes(bytes, call.pageCount);
  addBytes(bytes, call.isLocal);
  addBytes(bytes, call.lastWasUpload);
  addBytes(bytes, call.node);
  addBytes(bytes, call.onMin);
  addBytes(bytes, call.onHour);
  addBytes(bytes, call.offMin);
  addBytes(bytes, call.offHour);
  addBytes(bytes, call.level);
  addBytes(bytes, call.baud);
  addBytes(bytes, call.day);
  addBytes(bytes, call.month);
  addBytes(bytes, call.year);
  return bytes;
}

// The fields the skimmer promises to read as the parser does.
std::string skimmedFields(const mdr::CallerRecord& call, bool withLevel) {
  std::string bytes;
  addText(bytes, call.name.view());
  addBytes(bytes, call.isLocal);
  addBytes(bytes, call.node);
  addBytes(bytes, call.day);
  addBytes(bytes, call.month);
  addBytes(bytes, call.year);
  addBytes(bytes, call.onHour);
  addBytes(bytes, call.onMin);
  addBytes(bytes, call.offHour);
  addBytes(bytes, call.offMin);
  if (withLevel) addBytes(bytes, call.level);
  return bytes;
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
void compareReaders(const mdr::LogParser& parser, const mdr::LogSkimmer& skimmer, bool withLevel,
                    const std::string& path, size_t node, size_t blockSize) {
  mdr::NativeFileSystem files;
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
std::vector<Pending> plainMerge(const mdr::LogParser& parser, const std::vector<std::string>& paths,
                                size_t blockSize) {
  std::vector<std::vector<Pending>> perNode(paths.size());
  mdr::NativeFileSystem files;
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

std::vector<std::string> fullPass(mdr::NodeMerge& merge, size_t logCount) {
  std::vector<std::string> calls;
  while (const mdr::CallerRecord* call = merge.nextCall()) {
    checkShownTexts(*call, logCount);
    calls.push_back(snapshot(*call));
    if (calls.size() > kMaxCalls) fail("the merge does not end");
  }
  if (merge.nextCall() != nullptr) fail("a finished merge delivered another call");
  return calls;
}

// Equal in what a resumed pass reads of it: every node's state, and where
// the calls held stand and what they carry.
bool sameCheckpoint(const mdr::MergeCheckpoint& a, const mdr::MergeCheckpoint& b) {
  if (a.delivered != b.delivered || a.nodes.size() != b.nodes.size()) return false;
  for (size_t i = 0; i < a.nodes.size(); ++i) {
    const auto& x = a.nodes[i];
    const auto& y = b.nodes[i];
    if (x.state != y.state) return false;
    if (a.holdsCall(i) && (x.callStart != y.callStart || x.carried != y.carried)) return false;
  }
  return true;
}

void expectCalls(const std::vector<std::string>& delivered, const std::vector<Pending>& expected,
                 size_t from, const std::string& what) {
  if (delivered.size() != expected.size() - from)
    fail(what + " delivers " + std::to_string(delivered.size()) + " calls, not " +
         std::to_string(expected.size() - from));
  for (size_t i = 0; i < delivered.size(); ++i)
    if (delivered[i] != expected[from + i].bytes)
      fail(what + " differs at call " + std::to_string(from + i + 1));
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

  const std::filesystem::path& directory = mdr::fuzz::scratch().path();
  std::vector<std::string> paths;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::filesystem::path path = directory / ("node" + std::to_string(i + 1) + ".log");
    std::filesystem::remove(path);
    if (!parts[i].empty() || !(flags & kEmptyMeansMissing)) test_support::writeFile(path, parts[i]);
    paths.push_back(path.string());
  }
  const size_t blockSize = kBlockSizes[(flags & kBlockBits) >> 6];

  mdr::LogParser parser(optionsFrom(flags));
  mdr::LogSkimmer skimmer(withLevel);
  for (size_t i = 0; i < paths.size(); ++i)
    compareReaders(parser, skimmer, withLevel, paths[i], i + 1, blockSize);
  const std::vector<Pending> expected = plainMerge(parser, paths, blockSize);

  // Both first passes run before the logs grow; both second passes after.
  mdr::NativeFileSystem files;
  mdr::NodeMerge parsing(parser);
  parsing.open(files, paths);
  expectCalls(fullPass(parsing, paths.size()), expected, 0, "the merge");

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

  // Read ahead in threads, a merge delivers the same calls with the same
  // checkpoints; taken back from its threads part way, it carries on alike.
  mdr::NodeMerge skimmingAhead(skimmer);
  skimmingAhead.open(files, paths);
  skimmingAhead.readAhead(2, 64);
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    const mdr::CallerRecord* call = skimmingAhead.nextCall();
    if (call == nullptr ||
        skimmedFields(*call, withLevel) != skimmedFields(expected[i].call, withLevel))
      fail("the skimming merge read ahead differs at call " + std::to_string(i + 1));
    if (!sameCheckpoint(skimmingAhead.checkpoint(), checkpoints[i]))
      fail("the checkpoint read ahead differs at call " + std::to_string(i + 1));
  }
  if (skimmingAhead.nextCall() != nullptr) fail("the skimming merge read ahead has more calls");
  mdr::NodeMerge parsingAhead(parser);
  parsingAhead.open(files, paths);
  parsingAhead.readAhead(3, 150);
  const size_t takenBack = second % (expected.size() + 1);
  std::vector<std::string> aheadCalls;
  while (const mdr::CallerRecord* call = parsingAhead.nextCall()) {
    aheadCalls.push_back(snapshot(*call));
    if (aheadCalls.size() == takenBack) parsingAhead.limitToCurrentLengths();
    if (aheadCalls.size() > kMaxCalls) fail("the merge read ahead does not end");
  }
  expectCalls(aheadCalls, expected, 0, "the merge read ahead");

  if (!growth.empty())
    for (const std::string& path : paths)
      if (std::filesystem::exists(path)) test_support::appendFile(path, growth);

  parsing.rewind();
  expectCalls(fullPass(parsing, paths.size()), expected, 0, "the second pass");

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
  expectCalls(fullPass(skimming, paths.size()), expected, resumeAt + 1, "the resumed pass");
  return 0;
}
