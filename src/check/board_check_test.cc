#include "check/board_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "check/json_report.h"
#include "check/text_report.h"
#include "forwarding_files.h"
#include "unit_support.h"

namespace mdr {
namespace {

// The system's own calls, with every call that could change a file counted.
class WatchedFiles : public testing::ForwardingFiles {
 public:
  // The logs of a board of several nodes are read in threads of their own.
  std::atomic<int> changes = 0;
  std::atomic<int> opens = 0;

  int open(const std::string& path, Access access, Handle& handle) override {
    ++opens;
    if (access != Access::kRead) ++changes;
    return ForwardingFiles::open(path, access, handle);
  }
  int createUnique(std::string& path, Handle& handle) override {
    ++changes;
    return ForwardingFiles::createUnique(path, handle);
  }
  int write(Handle handle, const char* bytes, size_t size, size_t& written) override {
    ++changes;
    return ForwardingFiles::write(handle, bytes, size, written);
  }
  int sync(Handle handle) override {
    ++changes;
    return ForwardingFiles::sync(handle);
  }
  int setMode(Handle handle, uint32_t mode) override {
    ++changes;
    return ForwardingFiles::setMode(handle, mode);
  }
  int link(const std::string& existing, const std::string& name) override {
    ++changes;
    return ForwardingFiles::link(existing, name);
  }
  int rename(const std::string& from, const std::string& to) override {
    ++changes;
    return ForwardingFiles::rename(from, to);
  }
  int remove(const std::string& path) override {
    ++changes;
    return ForwardingFiles::remove(path);
  }
  int syncFolder(const std::string& folder) override {
    ++changes;
    return ForwardingFiles::syncFolder(folder);
  }
};

TEST(BoardCheck, ChangesNoFile) {
  const std::string log = testing::logCall("22-Dec-26 09:05", "Ada") +
                          testing::logCall("22-Dec-26 09:06", "Bob") +
                          "22-Dec-26 09:07  Crashed online at 2400 baud\r\n" +
                          testing::logCall("22-Dec-26 09:08", "Cid");
  const char* const configs[] = {
      "CONFIG = V3R07 A20L07 K2R07\r\nTOTALS = YES\r\nLABELS = YES\r\nHEIGHT = 8\r\n",
      "CONFIG = V3R07 A20L07\r\nCALLCOUNT = 2\r\nBLANKLOG = YES\r\nLOGNAME = gone.log\r\n",
      "CONFIG = V3R07 A20L07\r\nBLANKLOG = YES\r\n",
      "CONFIG = V3R07 A20L07\r\nFANCEY = YES\r\n",
  };
  for (const char* config : configs) {
    testing::TempDir dir;
    testing::InDirectory inside(dir.path());
    dir.write("mdr-201.cnf", config);
    dir.write("system.log", log);
    WatchedFiles files;
    CheckReport report =
        checkBoard({{"/CNF=mdr-201.cnf"}, "", Date{22, 12, 2026}, true, {}}, files);
    EXPECT_GT(files.opens, 0);
    EXPECT_EQ(files.changes, 0) << config;
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"mdr-201.cnf", "system.log"})) << config;
    EXPECT_FALSE(report.logs.empty());
  }
}

TEST(BoardCheck, CallCountMarksTheCallsBeforeTheLastOnes) {
  testing::TempDir dir;
  testing::InDirectory inside(dir.path());
  std::string log;
  for (int i = 0; i < 6; ++i)
    log += testing::logCall("22-Dec-26 09:0" + std::to_string(i), "Caller " + std::to_string(i));
  dir.write("system.log", log + testing::logCall("21-Dec-26 10:00", "Yesterday"));
  dir.write("mdr-201.cnf", "CONFIG = V3R07 A20L07\r\nCALLCOUNT = 2\r\nCALLDATE = YES\r\n");
  NativeFileSystem files;
  CheckReport report = checkBoard({{"/CNF=mdr-201.cnf"}, "", Date{22, 12, 2026}, true, {}}, files);
  std::string verdicts;
  for (const CallReport& call : report.calls)
    verdicts +=
        std::string(call.verdict == CallVerdict::kShown ? "shown" : verdictName(call.verdict)) +
        " ";
  EXPECT_EQ(verdicts, "count count count count shown shown date ");
  EXPECT_EQ(report.callsRead, 7u);
  EXPECT_EQ(report.callsQualifying, 6u);
  EXPECT_EQ(report.callsShown, 2u);
}

// A log of calls with all that the check's watch of the lines tells apart:
// long lines read in pieces (a header among them), NUL and control bytes,
// nameless, crashed, re-entered and out-of-order calls, dates not read, and
// line ends of every kind.
std::string hostileLog(std::mt19937& random) {
  auto pick = [&](std::initializer_list<const char*> values) {
    return std::string(values.begin()[random() % values.size()]);
  };
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto end = [&] { return pick({"\r\n", "\r\n", "\r\n", "\n"}); };
  std::string log;
  if (chance(20)) log += "junk before the first call" + end();
  const int calls = static_cast<int>(random() % 20);
  for (int k = 0; k < calls; ++k) {
    const int minute = static_cast<int>(random() % 60);
    const std::string when = pick({"22-Dec-26", "22-Dec-26", "21-Dec-26", "22-DEC-26", "2026-12-22",
                                   "1-Dec-26", "32-Dec-26"}) +
                             " 1" + std::to_string(random() % 10) + ":" + (minute < 10 ? "0" : "") +
                             std::to_string(minute);
    const std::string stamp = when + "  ";
    std::string name = pick({"Ada Lovelace", "Bob", "Cy\x1B[2Jd", " ", "Dee"});
    std::string header = when + (chance(10) ? " " : "  ") + name +
                         (chance(15) ? " online from local console" : " online at 2400 baud");
    if (chance(10)) header += std::string(random() % 600, 'h');
    if (chance(4)) header.insert(random() % header.size(), 1, '\0');
    // Now and then the header is the second piece of a long line.
    if (chance(10)) header = std::string(254 - random() % 2, 'p') + header;
    log += header + end();
    for (int lines = static_cast<int>(random() % 5); lines > 0; --lines) {
      switch (random() % 9) {
        case 0:
          log += stamp + std::string(random() % 600, 'x') + end();
          break;
        case 1:
          log += stamp + std::string("level = 5\0 0", 12) + end();
          break;
        case 2:
          log += stamp + "Alias : " +
                 pick({"Ace",
                       "A\x01"
                       "ce"}) +
                 end();
          break;
        case 3:
          log += stamp +
                 pick({"Download-Z C:\\F\\A.ZIP",
                       "Upload-Z C:\\F\\B\x02"
                       ".ZIP"}) +
                 end();
          break;
        case 4:
          log += end();
          break;
        case 5:
          // More of a kind in one call than a report lists.
          if (chance(10))
            for (int i = 0; i < 60; ++i) log += std::string("\0z", 2) + end();
          break;
        default:
          log += stamp + pick({"level = 50", "Sysop paged", "Newuser ques", "Door opened"}) + end();
      }
    }
    const int ending = static_cast<int>(random() % 100);
    // A call may end in the middle of a long line, and the next begin there.
    const std::string tail = chance(15) ? std::string(random() % 500, 'y') : "";
    if (ending < 55)
      log += stamp + "User offline" + tail + end();
    else if (ending < 62)
      log += stamp + "Access Denied" + end();
    else if (ending < 68)
      log += stamp + "SysOp hung-up" + tail + end();
    else if (ending < 85)
      log += stamp + "Re-Entering" + end();
    // else: the node went down, and the next header ends the call
  }
  // The last line without its line end, at times.
  if (chance(30) && !log.empty() && log.back() == '\n') log.pop_back();
  return log;
}

// Read in chunks of any size by several threads, a log of any kind (one a
// thread or fewer, in chunks at once; more, each in order) gives the report
// of reading every log in order in one thread, to the byte, as text and as
// JSON, with the calls and without.
TEST(BoardCheck, ReadInChunksByThreadsItSaysWhatReadingInOrderSays) {
  std::mt19937 random(1222);
  const uint64_t chunkSizes[] = {1, 2, 3, 7, 40, 200, 254, 255, 1000, 1 << 20};
  std::set<FindingCode> found;
  bool counted = false;  // more of a code than are listed
  for (int round = 0; round < 80; ++round) {
    testing::TempDir dir;
    testing::InDirectory inside(dir.path());
    const int nodes = 1 + static_cast<int>(random() % 5);
    std::string config =
        "CONFIG = V3R07 W2R07 A20L07 J15L07 C5R07 D5R07\r\nMULTINODE = YES\r\nCALLDATE = " +
        std::string(random() % 2 == 0 ? "YES" : "NO") +
        "\r\nCALLCOUNT = " + std::to_string(random() % 4) + "\r\n";
    for (int node = 1; node <= nodes; ++node) {
      const std::string path = "node" + std::to_string(node) + ".log";
      config += "LOGNAME = " + path + "\r\n";
      dir.write(path, hostileLog(random));
    }
    dir.write("mdr-201.cnf", config);
    NativeFileSystem files;
    auto reports = [&](Concurrency concurrency) {
      std::vector<std::string> texts;
      for (bool listCalls : {false, true}) {
        const CheckReport report = checkBoard(
            {{"/CNF=mdr-201.cnf"}, "", Date{22, 12, 2026}, listCalls, concurrency}, files);
        for (const Finding& finding : report.findings) {
          found.insert(finding.code);
          counted |= finding.message.find("more like this") != std::string::npos;
        }
        CapturedOutput text;
        writeTextReport(report, text);
        texts.push_back(text.text());
        texts.push_back(jsonReport(report));
      }
      return texts;
    };
    const std::vector<std::string> inOrder = reports(Concurrency{1});
    // Read in order, it notes every long line and every NUL byte, on the line
    // an editor shows.
    std::map<std::string, std::vector<uint64_t>> longLines, nulLines, noted, notedNul;
    for (int node = 1; node <= nodes; ++node) {
      const std::string path = "node" + std::to_string(node) + ".log";
      const std::string log = dir.read(path);
      uint64_t line = 1;
      for (size_t start = 0; start < log.size(); ++line) {
        const size_t end = std::min(log.find('\n', start), log.size() - 1) + 1;
        if (end - start > LineReader::kMaxLine) longLines[path].push_back(line);
        if (log.find('\0', start) < end) nulLines[path].push_back(line);
        start = end;
      }
    }
    for (const Finding& finding :
         checkBoard({{"/CNF=mdr-201.cnf"}, "", Date{22, 12, 2026}, false, Concurrency{1}}, files)
             .findings) {
      if (!finding.line) continue;
      if (finding.code == FindingCode::kLongLine) noted[*finding.path].push_back(*finding.line);
      if (finding.message.find("holds a NUL byte") != std::string::npos)
        notedNul[*finding.path].push_back(*finding.line);
    }
    for (auto& [path, lines] : longLines) {
      if (lines.size() <= Findings::kListedPerFileAndCode) {
        EXPECT_EQ(noted[path], lines) << path;
      }
    }
    for (auto& [path, lines] : nulLines) {
      if (lines.size() <= Findings::kListedPerFileAndCode) {
        EXPECT_EQ(notedNul[path], lines) << path;
      }
    }
    for (int run = 0; run < 3; ++run) {
      Concurrency threaded{2 + static_cast<unsigned>(random() % 4)};
      threaded.chunkBytes = chunkSizes[random() % std::size(chunkSizes)];
      ASSERT_EQ(reports(threaded), inOrder)
          << "round " << round << ", " << threaded.threads << " threads, chunks of "
          << threaded.chunkBytes << " bytes";
    }
  }
  // The boards show all that a log can.
  for (FindingCode code :
       {FindingCode::kDateNotRead, FindingCode::kNameOffset, FindingCode::kNoLogoff,
        FindingCode::kOutOfOrder, FindingCode::kReEntered, FindingCode::kLongLine,
        FindingCode::kControlBytes})
    EXPECT_EQ(found.count(code), 1u) << codeName(code);
  EXPECT_TRUE(counted);
}

}  // namespace
}  // namespace mdr
