#include "check/board_check.h"

#include <gtest/gtest.h>

#include <atomic>

#include "unit_support.h"

namespace mdr {
namespace {

// The system's own calls, with every call that could change a file counted.
class WatchedFiles : public FileSystem {
 public:
  // The logs of a board of several nodes are read in threads of their own.
  std::atomic<int> changes = 0;
  std::atomic<int> opens = 0;

  int open(const std::string& path, Access access, Handle& handle) override {
    ++opens;
    if (access != Access::kRead) ++changes;
    return real_.open(path, access, handle);
  }
  int createUnique(std::string& path, Handle& handle) override {
    ++changes;
    return real_.createUnique(path, handle);
  }
  int close(Handle handle) override { return real_.close(handle); }
  int read(Handle handle, char* destination, size_t size, size_t& got) override {
    return real_.read(handle, destination, size, got);
  }
  int write(Handle handle, const char* bytes, size_t size, size_t& written) override {
    ++changes;
    return real_.write(handle, bytes, size, written);
  }
  int seek(Handle handle, uint64_t offset) override { return real_.seek(handle, offset); }
  int sync(Handle handle) override {
    ++changes;
    return real_.sync(handle);
  }
  int status(Handle handle, FileStatus& status) override { return real_.status(handle, status); }
  int setMode(Handle handle, uint32_t mode) override {
    ++changes;
    return real_.setMode(handle, mode);
  }
  int status(const std::string& path, FileStatus& status) override {
    return real_.status(path, status);
  }
  int linkStatus(const std::string& path, FileStatus& status) override {
    return real_.linkStatus(path, status);
  }
  int readLink(const std::string& path, std::string& target) override {
    return real_.readLink(path, target);
  }
  int link(const std::string& existing, const std::string& name) override {
    ++changes;
    return real_.link(existing, name);
  }
  int rename(const std::string& from, const std::string& to) override {
    ++changes;
    return real_.rename(from, to);
  }
  int remove(const std::string& path) override {
    ++changes;
    return real_.remove(path);
  }
  int list(const std::string& folder, std::vector<std::string>& names) override {
    return real_.list(folder, names);
  }
  int syncFolder(const std::string& folder) override {
    ++changes;
    return real_.syncFolder(folder);
  }

 private:
  NativeFileSystem real_;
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
