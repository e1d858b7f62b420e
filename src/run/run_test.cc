#include "run/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "common/memory_file_system.h"
#include "unit_support.h"

namespace mdr {
namespace {

std::string randomLog(std::mt19937& random, int calls) {
  static const char* const kNames[] = {"Ada Byteworth", "Gus Hollerith", "Night Owl", "Zed Zebra"};
  static const char* const kBodies[] = {
      "level = 10\r\n",           "level = 90\r\n",
      "Newuser ques\r\n",         "Alias : Ace\r\n",
      "Download-Z C:\\A.ZIP\r\n", "Upload-Z   C:\\B.QWK\r\n",
      "Door game opened\r\n",     "Message entered on board 2\r\n",
      "Sysop paged\r\n",          "Invalid pass\r\n",
      "Alias : level = 10\r\n",
  };
  static const char* const kEnds[] = {
      "User offline (Carrier lost)\r\n",
      "Access Denied\r\n",
      "SysOp hung-up\r\n",
      "Re-Entering\r\n",
      "",
      "User offline\r\n",
  };
  // A year in two digits, since 1900, or in four digits, which moves the name.
  static const char* const kYears[] = {"26", "126", "2026"};
  std::string log;
  int minute = static_cast<int>(random() % 60);
  for (int i = 0; i < calls; ++i) {
    int day = 20 + static_cast<int>(random() % 3);
    const char* year = kYears[random() % 3];
    char header[64];
    const int hour = (8 + i / 6) % 24;
    std::snprintf(header, sizeof header, "%02d-Dec-%s %02d:%02d  ", day, year, hour, minute);
    log += header;
    log += kNames[random() % 4];
    log += random() % 8 == 0 ? " online from local console\r\n" : " online at 9600 baud\r\n";
    for (int body = static_cast<int>(random() % 5); body > 0; --body)
      log += kBodies[random() % std::size(kBodies)];
    std::snprintf(header, sizeof header, "%02d-Dec-%s %02d:%02d  ", day, year, (hour + 1) % 24,
                  minute);
    log += header;
    log += kEnds[random() % 6];
    minute = (minute + 7) % 60;
  }
  return log;
}

const Concurrency kOneThread{1};
// Threads for any log, which they read in chunks of a few lines.
const Concurrency kThreads{.threads = 8, .bytesPerThread = 1, .chunkBytes = 150};

// Both bulletins of a run in the current directory, one after the other.
std::string bulletinsOf(const RunMethod& method) {
  CapturedOutput console;
  NativeFileSystem files;
  RunEnvironment environment{console, files, Date{21, 12, 2026}, "", method};
  EXPECT_EQ(runMdr({"/CNF=mdr-201.cnf"}, environment), 0) << console.text();
  return testing::readFile("mdr.ans") + testing::readFile("mdr.asc");
}

// The same run on a copy of the folder's files held in memory: the same
// bulletins, and every file the run opened closed again.
std::string bulletinsInMemory(const testing::TempDir& folder, const RunMethod& method) {
  MemoryFileSystem files;
  for (const std::string& name : folder.list()) EXPECT_EQ(files.put(name, folder.read(name)), 0);
  CapturedOutput console;
  RunEnvironment environment{console, files, Date{21, 12, 2026}, "", method};
  EXPECT_EQ(runMdr({"/CNF=mdr-201.cnf"}, environment), 0) << console.text();
  EXPECT_EQ(files.openHandles(), 0u);
  return files.contents("mdr.ans").value_or("(none)") +
         files.contents("mdr.asc").value_or("(none)");
}

class RunIn : public ::testing::TestWithParam<Concurrency> {};

// Whichever way the output pass starts, in threads or in one, on files on the
// disk or in memory, a run leaves the bulletins of the threaded run that
// starts it late, as the program does.
TEST_P(RunIn, StartingTheOutputPassLateGivesTheSameBulletins) {
  std::mt19937 random(42);
  const char* const kFilters[] = {
      "CALLDATE = YES\r\n",
      "CALLCOUNT = 7\r\n",
      "CALLCOUNT = 1\r\nCALLDATE = YES\r\n",
      "SECURITY = 50\r\nLOCAL = YES\r\n",
      "$IGNORE\r\n\"Night Owl\"\r\n",
      "$CUSTOM\r\nd = \"Door\"\r\nm = \"Message\" \"@0AYes\" \"No\"\r\n",
  };
  // The last rounds are of busy boards: many batches of calls and of bytes
  // pass between the threads.
  for (int round = 0; round < 66; ++round) {
    // The runs name their files from the folder they run in.
    testing::TempDir scratch;
    testing::InDirectory inside(scratch.path());
    const bool busy = round >= 60;
    int nodes = 1 + static_cast<int>(random() % 4);
    std::string config =
        "CONFIG = V3R07 W2R07 A28L0F C5R07 I5R07 K2R0A d2R07 m3L07 U2L07\r\n"
        "HEIGHT = 12\r\nLABELS = YES\r\nTOTALS = YES\r\nMULTINODE = YES\r\n";
    for (int node = 1; node <= nodes; ++node) {
      std::string name = "node" + std::to_string(node) + ".log";
      config += "LOGNAME = " + name + "\r\n";
      int calls = static_cast<int>(random() % 40);
      scratch.write(name, randomLog(random, busy ? 30 * calls : calls));
    }
    std::string filter = kFilters[round % 6];
    // Keys stay above the blocks.
    config = filter[0] == '$' ? config + filter : filter + config;
    scratch.write("mdr-201.cnf", config);
    const std::string late = bulletinsOf({GetParam(), false});
    ASSERT_EQ(bulletinsOf({GetParam(), true}), late) << "round " << round << "\n" << config;
    ASSERT_EQ(bulletinsInMemory(scratch, {GetParam(), false}), late) << "round " << round;
    if (GetParam().threaded()) continue;
    ASSERT_EQ(bulletinsOf({kThreads, false}), late) << "round " << round << "\n" << config;
  }
}

INSTANTIATE_TEST_SUITE_P(, RunIn, ::testing::Values(kOneThread, kThreads), [](const auto& info) {
  return info.param.threaded() ? "Threads" : "OneThread";
});

}  // namespace
}  // namespace mdr
