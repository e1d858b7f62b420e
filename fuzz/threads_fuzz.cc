// The program's threads on arbitrary bytes: the logs read ahead of the merge,
// the calls of the output pass read ahead of the drawing, the bulletins
// written behind it. The input is
//   one byte of options, one byte that picks a call, then an input of run_fuzz
//   (its option byte, a configuration, then up to 16 logs, each after kLogMarker).
// What must hold: whatever the threads do, everything comes out as in one
// thread.
//  - read ahead in threads, the merge of the logs delivers the same calls
//    and checkpoints, and carries on alike when it is taken back from its
//    threads part way (after the call picked) and when it is rewound;
//  - a whole run in threads ends with the same status, prints the same and
//    leaves the same files as the run in one thread.
// Each execution starts threads: this target runs far slower than the others.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "call_snapshots.h"
#include "common/memory_file_system.h"
#include "fuzz_support.h"
#include "log/log_parser.h"
#include "log/log_skimmer.h"
#include "log/node_merge.h"
#include "whole_runs.h"

namespace {

using mdr::fuzz::expectCalls;
using mdr::fuzz::fail;
using mdr::fuzz::skimmedFields;
using mdr::fuzz::snapshot;

// Option bits of the first byte.
constexpr uint8_t kReadLevels = 0x01;            // the skimmer reads levels
constexpr uint8_t kOutputPassFromTheTop = 0x02;  // in both whole runs
constexpr uint8_t kTwoThreads = 0x04;            // else four

// Ample for any input libFuzzer makes; a merge that never ends is a finding.
constexpr size_t kMaxCalls = 1'000'000;

std::vector<std::string> parsedCalls(mdr::NodeMerge& merge, size_t limitedAt = 0) {
  std::vector<std::string> calls;
  while (const mdr::CallerRecord* call = merge.nextCall()) {
    calls.push_back(snapshot(*call));
    if (calls.size() == limitedAt) merge.limitToCurrentLengths();
    if (calls.size() > kMaxCalls) fail("the merge does not end");
  }
  return calls;
}

// The merges of the input's logs, in one thread and read ahead in threads.
void compareMerges(const mdr::fuzz::RunInput& input, uint8_t flags, uint8_t pick,
                   unsigned threads) {
  mdr::MemoryFileSystem files;
  mdr::fuzz::populate(files, input);
  std::vector<std::string> paths;
  for (size_t node = 1; node <= input.logs.size(); ++node)
    paths.push_back(mdr::fuzz::logName(node));
  if (paths.empty()) return;
  const bool withLevel = (flags & kReadLevels) != 0;
  mdr::LogParser parser(mdr::ParserOptions{});
  mdr::LogSkimmer skimmer(withLevel);

  mdr::NodeMerge skimming(skimmer);
  skimming.open(files, paths);
  std::vector<std::string> skimmed;
  std::vector<mdr::MergeCheckpoint> checkpoints;
  while (const mdr::CallerRecord* call = skimming.nextCall()) {
    skimmed.push_back(skimmedFields(*call, withLevel));
    checkpoints.push_back(skimming.checkpoint());
    if (skimmed.size() > kMaxCalls) fail("the skimming merge does not end");
  }
  mdr::NodeMerge parsing(parser);
  parsing.open(files, paths);
  const std::vector<std::string> parsed = parsedCalls(parsing);

  mdr::NodeMerge skimmingAhead(skimmer);
  skimmingAhead.open(files, paths);
  // Chunks of a few lines, so that most calls meet a chunk's start.
  skimmingAhead.readAhead(threads, 64);
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    const mdr::CallerRecord* call = skimmingAhead.nextCall();
    if (call == nullptr || skimmedFields(*call, withLevel) != skimmed[i])
      fail("the skimming merge read ahead differs at call " + std::to_string(i + 1));
    if (!mdr::fuzz::sameCheckpoint(skimmingAhead.checkpoint(), checkpoints[i]))
      fail("the checkpoint read ahead differs at call " + std::to_string(i + 1));
  }
  if (skimmingAhead.nextCall() != nullptr) fail("the skimming merge read ahead has more calls");
  // Rewound after its threads, the merge resumes where a pass in one thread does.
  skimmingAhead.rewind();
  if (!checkpoints.empty()) {
    const size_t resumeAt = pick % checkpoints.size();
    const mdr::CallerRecord* resumed = skimmingAhead.resume(checkpoints[resumeAt], parser);
    if (resumed == nullptr || snapshot(*resumed) != parsed[resumeAt])
      fail("after its threads, the call resumed at " + std::to_string(resumeAt + 1) + " differs");
    expectCalls(parsedCalls(skimmingAhead), parsed, resumeAt + 1, "the pass resumed after threads");
  }

  mdr::NodeMerge parsingAhead(parser);
  parsingAhead.open(files, paths);
  parsingAhead.readAhead(threads + 1, 150);
  const size_t takenBack = pick % (parsed.size() + 1);
  expectCalls(parsedCalls(parsingAhead, takenBack), parsed, 0, "the merge read ahead");
  parsingAhead.rewind();
  parsingAhead.readAhead(threads + 1, 150, mdr::ChunkOrder::kEachLogInOrder);
  expectCalls(parsedCalls(parsingAhead), parsed, 0, "the merge read ahead in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const uint8_t pick = data[1];
  const std::optional<mdr::fuzz::RunInput> input = mdr::fuzz::readRunInput(data + 2, size - 2);
  if (!input) return 0;
  const unsigned threads = flags & kTwoThreads ? 2 : 4;
  compareMerges(*input, flags, pick, threads);

  const bool fromTheTop = (flags & kOutputPassFromTheTop) != 0;
  const mdr::fuzz::Outcome alone = mdr::fuzz::runOnce(*input, {mdr::Concurrency{1}, fromTheTop});
  // Every log, however short, earns the threads, and is read in chunks of a
  // few lines.
  const mdr::Concurrency concurrency{.threads = threads, .bytesPerThread = 1, .chunkBytes = 150};
  const mdr::fuzz::Outcome threaded = mdr::fuzz::runOnce(*input, {concurrency, fromTheTop});
  if (threaded.status != alone.status) fail("in threads the run ends otherwise");
  if (threaded.output != alone.output) fail("in threads the run prints otherwise");
  if (threaded.files != alone.files) fail("in threads the run leaves other files");
  return 0;
}
