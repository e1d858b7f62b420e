#include "check/board_check.h"

#include <gtest/gtest.h>

#include <atomic>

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

}  // namespace
}  // namespace mdr
