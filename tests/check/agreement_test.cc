// The calls that mdrcheck marks shown are exactly the calls that mdr draws,
// in the same order, on random boards: several nodes, CALLCOUNT, CALLDATE,
// $IGNORE, SECURITY and LOCAL, crashed and re-entered calls, headers whose
// dates are not read, calls out of order, logs that do not open. Both run in
// this process on the same files, in one thread or in several; mdr's
// bulletin is read back row by row. The check's whole report is the same
// whether it reads the logs in threads or in one.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/board_check.h"
#include "check/json_report.h"
#include "common/console.h"
#include "common/file_system.h"
#include "e2e_support.h"
#include "run/run.h"
#include "support/temp_dir.h"

namespace mdr {
namespace {

constexpr Date kToday{22, 12, 2026};

std::string stamp(int day, int hour, int minute, bool upperMonth = false) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-26 %02d:%02d  ", day, upperMonth ? "DEC" : "Dec", hour,
                minute);
  return text;
}

// One node's log: calls of the last three days, most of them today's.
std::string randomLog(std::mt19937& random, int node, std::vector<std::string>& names) {
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  std::string log;
  int minutes = static_cast<int>(random() % 300);
  int day = 20;
  const int calls = static_cast<int>(random() % 25);
  for (int k = 0; k < calls; ++k) {
    if (chance(25) && day < 22) ++day;
    // Now and then a call earlier than the one before it.
    minutes = chance(8) ? std::max(0, minutes - 90) : minutes + 1 + static_cast<int>(random() % 40);
    const int hour = (minutes / 60) % 24, minute = minutes % 60;
    std::string name = "n" + std::to_string(node) + "c" + std::to_string(k);
    if (chance(4)) name += '\x1B';  // shown as "?"
    names.push_back(name);
    const bool nameless = chance(3);
    log += stamp(day, hour, minute, chance(4)) + (nameless ? " " : name);
    log += chance(10) ? " online from local console\r\n" : " online at 9600 baud\r\n";
    for (int lines = static_cast<int>(random() % 4); lines > 0; --lines) {
      static const char* const kBodies[] = {
          "level = 10",   "level = 50",  "level = 100", "level = -5",
          "Newuser ques", "Sysop paged", "Alias : Ace", "Download-Z C:\\F\\A.ZIP",
          "Door opened",
      };
      log += stamp(day, hour, minute) + kBodies[random() % std::size(kBodies)] + "\r\n";
    }
    if (chance(3)) log += std::string(300, 'x') + "\r\n";
    const int end = static_cast<int>(random() % 100);
    if (end < 65)
      log += stamp(day, hour, minute) + "User offline\r\n";
    else if (end < 72)
      log += stamp(day, hour, minute) + "Access Denied\r\n";
    else if (end < 78)
      log += stamp(day, hour, minute) + "SysOp hung-up\r\n";
    else if (end < 88)
      log += stamp(day, hour, minute) + "Re-Entering\r\n";
    // else: the node went down, and the next header ends the call
  }
  return log;
}

struct Board {
  std::string config;
  std::vector<std::pair<std::string, std::string>> logs;
};

Board randomBoard(std::mt19937& random) {
  auto pick = [&](std::initializer_list<const char*> values) {
    return std::string(values.begin()[random() % values.size()]);
  };
  Board board;
  std::vector<std::string> names;
  const int nodes = 1 + static_cast<int>(random() % 4);
  std::string logNames;
  for (int node = 1; node <= nodes; ++node) {
    std::string path = "node" + std::to_string(node) + ".log";
    logNames += "LOGNAME = " + path + "\r\n";
    if (random() % 10 == 0) continue;  // a log that does not open
    board.logs.emplace_back(path, randomLog(random, node, names));
  }
  board.config = "CONFIG = W2R07 G10L07 C5R07 A30L07\r\nMULTINODE = YES\r\n" + logNames +
                 "HEIGHT = " + pick({"8", "10", "24"}) + "\r\n" +
                 "CALLCOUNT = " + pick({"0", "0", "1", "3", "7", "50"}) + "\r\n" +
                 "CALLDATE = " + pick({"YES", "NO"}) + "\r\n" +
                 "SECURITY = " + pick({"32767", "50", "-2"}) + "\r\n" +
                 "LOCAL = " + pick({"YES", "NO"}) + "\r\n";
  if (!names.empty() && random() % 2 == 0) {
    board.config += "$IGNORE\r\n";
    for (int i = 0; i < 3; ++i) board.config += "\"" + names[random() % names.size()] + "\"\r\n";
  }
  return board;
}

// A row as words: node, date, logon time, name.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(Agreement, TheCallsMarkedShownAreTheCallsMdrDraws) {
  std::mt19937 random(2026);
  uint64_t boards = 0, callsRead = 0, callsCompared = 0;
  for (int round = 0; round < 500; ++round) {
    test_support::TempDir dir;
    test_support::InDirectory inside(dir.path());
    const Board board = randomBoard(random);
    dir.write("mdr-201.cnf", board.config);
    for (const auto& [path, log] : board.logs) dir.write(path, log);

    // Every other board is read in threads, by both: every log earns them
    // and is read in chunks of a few lines.
    const Concurrency threads{.threads = 4, .bytesPerThread = 1, .chunkBytes = 150};
    const Concurrency concurrency = round % 2 == 0 ? Concurrency{1} : threads;
    NativeFileSystem files;
    CapturedOutput console;
    RunEnvironment environment{console, files, kToday, "", {concurrency}};
    ASSERT_EQ(runMdr({"/CNF=mdr-201.cnf"}, environment), 0) << console.text();
    std::vector<std::vector<std::string>> drawn;
    size_t pages = 0;
    if (dir.exists("mdr.asc")) {
      const std::string ascii = dir.read("mdr.asc");
      for (const std::string& row : e2e::tableRows(ascii)) drawn.push_back(wordsOf(row));
      pages = static_cast<size_t>(std::count(ascii.begin(), ascii.end(), '\x01'));
    }

    const CheckReport report =
        checkBoard({{"/CNF=mdr-201.cnf"}, "", kToday, true, concurrency}, files);
    // Read in threads or in one, the check says the same, line for line.
    const Concurrency other = concurrency.threaded() ? Concurrency{1} : threads;
    ASSERT_EQ(jsonReport(checkBoard({{"/CNF=mdr-201.cnf"}, "", kToday, true, other}, files)),
              jsonReport(report))
        << "round " << round << "\n"
        << board.config;
    std::vector<std::vector<std::string>> marked;
    for (const CallReport& call : report.calls) {
      if (call.verdict != CallVerdict::kShown) continue;
      std::string name = call.name;
      for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
      marked.push_back(wordsOf(std::to_string(call.node) + " " + dateString(call.date) + " " +
                               std::to_string(call.hour) + ":" +
                               timeString(0, call.minute).substr(3) + " " + name));
    }
    ASSERT_EQ(marked, drawn) << "round " << round << "\n" << board.config;
    ASSERT_EQ(report.pages.value_or(0), pages) << "round " << round << "\n" << board.config;
    ASSERT_EQ(report.exitStatus() < 2, true) << "round " << round;
    ++boards;
    callsRead += report.calls.size();
    callsCompared += marked.size();
  }
  std::printf("Compared %llu boards: %llu calls read, %llu of them shown by both\n",
              static_cast<unsigned long long>(boards), static_cast<unsigned long long>(callsRead),
              static_cast<unsigned long long>(callsCompared));
  RecordProperty("boards", static_cast<int>(boards));
  RecordProperty("calls_read", static_cast<int>(callsRead));
  RecordProperty("calls_shown", static_cast<int>(callsCompared));
}

}  // namespace
}  // namespace mdr
