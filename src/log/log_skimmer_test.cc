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

// A piece of a log line. Half the time one of the classifier's own texts,
// whole or nearly: cut short, with a byte changed, or only its anchor, so
// that the skimmer stops where no text stands. Otherwise the rest of what a
// log holds: dates and times of every form, names, numbers and filler.
std::string randomFragment(std::mt19937& random) {
  static const char* const kOthers[] = {
      "22-Dec-26 14:05  ",
      "05-jan-93 9:7 ",
      "22-Dec-2026 14:05  ",
      "22-Dec-126 14:05 ",
      "Ada Byteworth",
      " 2400 baud",
      " local",
      " 20",
      "-1",
      "tionnaire",
      " (Carrier lost)",
      "U",
      "Door game",
      " ",
      "   ",
      "x",
      "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
  };
  struct Text {
    std::string_view text;
    AnchorSearch::Anchor anchor;
  };
  static const std::vector<Text> kTexts = [] {
    std::vector<Text> texts;
    for (const BodyText& body : kBodyTexts) texts.push_back({body.text, body.anchor});
    for (const HeaderText& header : kHeaderTexts) texts.push_back({header.text, header.anchor});
    return texts;
  }();
  if (random() % 2) return kOthers[random() % std::size(kOthers)];
  const Text& chosen = kTexts[random() % kTexts.size()];
  std::string text(chosen.text);
  switch (random() % 8) {
    case 0:
      text.pop_back();
      break;
    case 1:
      text[random() % text.size()] = '#';
      break;
    case 2:
      if (chosen.anchor.distance == 0) break;
      text =
          chosen.anchor.first + std::string(chosen.anchor.distance - 1, '.') + chosen.anchor.second;
      break;
    default:
      break;
  }
  return text;
}

// A log of such pieces in every combination, joined into lines of any length
// with either line end, NUL bytes and no line end at all.
std::string randomLog(std::mt19937& random, size_t lines) {
  std::string log;
  for (size_t line = 0; line < lines; ++line) {
    size_t parts = random() % 5;
    for (size_t i = 0; i < parts; ++i) log += randomFragment(random);
    switch (random() % 16) {
      case 0:
        log += '\0';
        break;
      case 1:
        log += std::string(200 + random() % 300, 'z');  // lines longer than a piece
        break;
      case 2:
        log += "\r";
        break;
      default:
        break;
    }
    log += random() % 3 == 0 ? "\n" : "\r\n";
  }
  return log;
}

struct Read {
  bool found;
  uint64_t position;
  CallerRecord record;
};

template <typename Reader>
std::vector<Read> readAll(const Reader& reader, const std::string& log, size_t blockSize) {
  testing::TextReader file(log, blockSize);
  std::vector<Read> reads;
  CallerRecord slot = startOfRunRecord(1);
  for (;;) {
    bool found = reader.readCall(file.reader(), slot);
    reads.push_back({found, file.reader().position(), slot});
    if (!found) break;
  }
  return reads;
}

void expectSameCounts(const std::vector<Read>& skimmed, const std::vector<Read>& parsed,
                      bool levels, const std::string& log) {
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
    std::string log = randomLog(random, 1 + random() % 60);
    size_t blockSize = round % 2 ? 512 : 64 * 1024;  // small blocks cross every boundary
    auto parsed = readAll(parser, log, blockSize);
    for (bool levels : {false, true}) {
      LogSkimmer skimmer(levels);
      expectSameCounts(readAll(skimmer, log, blockSize), parsed, levels, log);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace mdr
