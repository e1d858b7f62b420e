/*
 * Runs the skimmer and the full parser over the same log text and requires both to find the same
 * calls, to stop at the same byte after each and to agree on the fields compared here. readAll
 * gathers one entry per readCall, and expectSameCounts checks two such lists against each other.
 * One test uses handwritten logs in which headers cut calls short, the other random logs; both run
 * with levels read and unread, and with small and large blocks.
 */
#include "log/log_skimmer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/settings.h"
#include "log/line_classifier.h"
#include "log/log_parser.h"
#include "unit_support.h"

namespace mdr {
namespace {

struct Read {
  bool found;
  uint64_t position;
  CallerRecord record;
};

template <typename Reader>
std::vector<Read> readAll(const Reader& reader, const std::string& log, size_t blockSize) {
  testing::TextReader file(log, blockSize);
  std::vector<Read> reads;
  // One record serves all the calls, so what a reset keeps from the call before is carried along
  // here too.
  CallerRecord slot = startOfRunRecord(1);
  for (;;) {
    bool found = reader.readCall(file.reader(), slot);
    // The read that finds nothing is kept as well: its end position gets compared, and the list
    // always has a first entry.
    reads.push_back({found, file.reader().position(), slot});
    if (!found) break;
  }
  return reads;
}

void expectSameCounts(const std::vector<Read>& skimmed, const std::vector<Read>& parsed,
                      bool levels, const std::string& log) {
  // The loop indexes both lists by the parser's count, so unequal lengths have to stop here.
  ASSERT_EQ(skimmed.size(), parsed.size()) << ::testing::PrintToString(log);
  for (size_t i = 0; i < parsed.size(); ++i) {
    const CallerRecord& a = skimmed[i].record;
    const CallerRecord& b = parsed[i].record;
    SCOPED_TRACE("call " + std::to_string(i) + " of " + ::testing::PrintToString(log));
    ASSERT_EQ(skimmed[i].found, parsed[i].found);
    ASSERT_EQ(skimmed[i].position, parsed[i].position);
    if (!parsed[i].found) continue;
    EXPECT_EQ(a.name.view(), b.name.view());
    EXPECT_EQ(a.isLocal, b.isLocal);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.onHour, b.onHour);
    EXPECT_EQ(a.onMin, b.onMin);
    EXPECT_EQ(a.offHour, b.offHour);
    EXPECT_EQ(a.offMin, b.offMin);
    // Without levels the skimmer stores none, while the parser still does.
    if (levels) {
      EXPECT_EQ(a.level, b.level);
    }
  }
}

LogParser defaultParser() {
  ParserOptions options;
  options.rating = kDefaultRating;
  return LogParser(options);
}

TEST(LogSkimmer, EndsCallsCutShortByAHeaderWhereTheParserDoes) {
  const std::string crash = "22-Dec-26 09:30  Pat online at 9600 baud\r\nInvalid password\r\n";
  const std::string next = "22-Dec-26 11:00  Third online at 2400 baud\r\nlevel = 7\r\n";
  const std::string logoff = "22-Dec-26 11:10  User offline\r\n";
  const std::string logs[] = {
      crash + next + logoff + next + logoff,
      "22-Dec-26 09:30  online at 9600\r\nlevel = 9\r\n" + next + logoff,  // no name
      crash + next + "Re-Entering\r\n" + next + logoff,
      next + "Re-Entering\r\n" + crash + next,
      crash + "Node 2 reset (online at 09:40)\r\nlevel = 3\r\n" + logoff + next,
      crash + "22-Dec-26 09:40  " + std::string(300, 'z') + " Zed online at 300\r\n" + logoff,
      crash + "22-Dec-26 09:40  Nul" + '\0' + " online at 300\r\n" + next,
      crash + crash + crash,
  };
  LogParser parser = defaultParser();
  for (const std::string& log : logs) {
    for (size_t blockSize : {size_t{512}, size_t{64 * 1024}}) {
      auto parsed = readAll(parser, log, blockSize);
      // Two readers that both found nothing would also compare equal, so the first read has to
      // give a call.
      EXPECT_TRUE(parsed.front().found) << ::testing::PrintToString(log);
      for (bool levels : {false, true})
        expectSameCounts(readAll(LogSkimmer(levels), log, blockSize), parsed, levels, log);
    }
  }
}

TEST(LogSkimmer, ReadsWhatTheParserReadsForCounting) {
  LogParser parser = defaultParser();
  std::mt19937 random(20261222);
  for (int round = 0; round < 400; ++round) {
    std::string log = testing::randomLog(random, 1 + random() % 60);
    size_t blockSize = round % 2 ? 512 : 64 * 1024;  // small blocks cross every boundary
    auto parsed = readAll(parser, log, blockSize);
    for (bool levels : {false, true}) {
      LogSkimmer skimmer(levels);
      expectSameCounts(readAll(skimmer, log, blockSize), parsed, levels, log);
      // An ASSERT in the helper leaves only the helper; this stops the rounds at the first log
      // that differs.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace mdr
