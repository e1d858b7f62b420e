// Whole runs through the real binary: which calls are shown, the checks
// before the logs are read, and what a failed run leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e_support.h"

namespace mdr::e2e {
namespace {

// The table is 1 + 3 + 1 + 20 + 1 = 26 columns wide, counting the edges and the bar between the
// fields. The CR LF at the end lets a test append further keys directly, each on a line of its
// own.
const std::string kLayout = "CONFIG = V3R07 A20L07\r\n";
// A log of one call, for the runs whose calls do not matter.
const std::string kOneCall = logCall(logTime(9, 5), "Somebody");

// The ten calls start at 9:05, 10:05 and so on to 18:05. Keeping three drops Caller 1 to Caller 7,
// and the shown calls are numbered from 1 again instead of keeping their place in the log.
TEST(Run, CallCountKeepsTheLastQualifyingCalls) {
  TempDir dir;
  std::string log;
  for (int i = 1; i <= 10; ++i) log += logCall(logTime(8 + i, 5), "Caller " + std::to_string(i));
  dir.write("system.log", log);
  dir.write("mdr-201.cnf", kLayout + "CALLCOUNT = 3\r\n");
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  std::string ascii = dir.read("mdr.asc");
  EXPECT_EQ(tableRows(ascii),
            (std::vector<std::string>{"1 Caller 8", "2 Caller 9", "3 Caller 10"}));
  // The full closing prompt for three calls takes 48 characters, which 26 columns cannot hold, so
  // the short wording is expected here.
  EXPECT_NE(ascii.find("Hit [ENTER]."), std::string::npos);
}

// Three of the five calls are of the faked date, so a count of 2 has to skip just one of them,
// Today One. Working out the skip from all five calls, 5 - 2 = 3, would drop every call of today.
TEST(Run, TodaysCallsOnlyAndCallCountCountsOnlyThose) {
  TempDir dir;
  std::string log = logCall(logTime(9, 5, 21), "Yesterday One") +
                    logCall(logTime(9, 5), "Today One") +
                    logCall(logTime(23, 5, 21), "Yesterday Two") +
                    logCall(logTime(10, 5), "Today Two") + logCall(logTime(11, 5), "Today Three");
  dir.write("system.log", log);
  dir.write("mdr-201.cnf", kLayout + "CALLDATE = YES\r\nCALLCOUNT = 2\r\n");
  RunOptions options;
  // CALLDATE compares the log's dates with the current day, so the clock is pinned to the day that
  // logTime gives when no day is passed.
  options.fakeTime = "2026-12-22 12:00:00";
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"}, options);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(tableRows(dir.read("mdr.asc")),
            (std::vector<std::string>{"1 Today Two", "2 Today Three"}));
}

// The page is full at the moment the last shown call is written. The run must know then that no
// call follows, or it would print the prompt used between pages and start a page without calls. In
// the second case the call left out by CALLCOUNT must not count as one still to come.
TEST(Run, APageThatTheLastCallFillsEndsTheListing) {
  // Three rows a page: the credit, the title and the border, then the footer's
  // two lines. Every call shown, or the last three of four.
  const std::pair<int, const char*> cases[] = {{3, ""}, {4, "CALLCOUNT = 3\r\n"}};
  for (const auto& [calls, count] : cases) {
    TempDir dir;
    std::string log;
    for (int i = 1; i <= calls; ++i)
      log += logCall(logTime(8 + i, 5), "Caller " + std::to_string(i));
    dir.write("system.log", log);
    // With A60 the table is 1 + 3 + 1 + 60 + 1 = 66 columns wide, enough for the 48 characters of
    // the full prompt checked below.
    dir.write("mdr-201.cnf", std::string("CONFIG = V3R07 A60L07\r\nHEIGHT = 8\r\n") + count);
    RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    std::string ascii = dir.read("mdr.asc");
    EXPECT_NE(ascii.find("Listing complete, 3 calls total.  Press [ENTER]."), std::string::npos)
        << count;
    EXPECT_EQ(ascii.find("Displayed"), std::string::npos) << count;
    // The file opens with the byte 05 and the first page's form feed at offset 1. Searching from
    // offset 2 passes over that one, so a hit would mean a second page.
    EXPECT_EQ(ascii.find('\x0C', 2), std::string::npos) << "one page only";
  }
}

// A single field's total is its width plus the two edges: A14 gives 16, one short of the minimum,
// and A254 gives 256, one past the maximum. Totals too large for 16 bits must be reported as 65535
// and not wrap round into the accepted range: 65534 + 2 would become 0, and 4294967295 + 2 would
// become 1 in 32 bits.
TEST(Run, ChecksBeforeTheLogsAreRead) {
  const struct {
    std::string config;
    int status;
    std::string message;
  } cases[] = {
      {"CONFIG = A15L07\r\nHEIGHT = 4\r\n", 237,
       "Specified HEIGHT (4) is too small.  If you can't increase\n"
       "              it, set LABELS and/or TOTALS to NO, if they aren't already.\n"},
      {"CONFIG = A15L07\r\nHEIGHT = 40000\r\n", 237,
       "Specified HEIGHT (40000) is too small.  If you can't increase\n"
       "              it, set LABELS and/or TOTALS to NO, if they aren't already.\n"},
      {"CONFIG = A14L07\r\n", 244, "Total width of fields is 16, must be between 17 and 255.\n"},
      {"CONFIG = A254L07\r\n", 244, "Total width of fields is 256, must be between 17 and 255.\n"},
      {"CONFIG = A4294967295L07\r\n", 244,
       "Total width of fields is 65535, must be between 17 and 255.\n"},
      {"CONFIG = A65534L07\r\n", 244,
       "Total width of fields is 65535, must be between 17 and 255.\n"},
      {"CONFIG = A15L07\r\n$level\r\n", 241, "Unknown string block: \"$level\"\n"},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so an mdr.ans found afterwards can only come from this run.
    TempDir dir;
    dir.write("mdr-201.cnf", c.config);
    dir.write("system.log", kOneCall);
    RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
    EXPECT_EQ(run.exitStatus, c.status) << c.config;
    // The exit status is the negated error number as an unsigned byte, so 256 - status gives the
    // number back: 237 is error 19 and 244 is error 12.
    EXPECT_TRUE(endsWith(run.output, errorText(256 - c.status, c.message))) << run.output;
    // A run that gets past these checks names its log in the output, so the missing line shows
    // that it stopped earlier.
    EXPECT_EQ(run.output.find("System Log File"), std::string::npos);
    EXPECT_FALSE(dir.exists("mdr.ans"));
  }
  // The edges of the accepted widths.
  for (const char* config : {"CONFIG = A15L07\r\n", "CONFIG = A253L07\r\n"}) {
    // A15 gives 15 + 2 = 17 and A253 gives 253 + 2 = 255, the two limits themselves, and both must
    // pass.
    TempDir dir;
    dir.write("mdr-201.cnf", config);
    dir.write("system.log", kOneCall);
    EXPECT_EQ(runMdr(dir.path(), {"/CNF=mdr-201.cnf"}).exitStatus, 0) << config;
  }
}

TEST(Run, AFailedRunLeavesTheEarlierBulletinsAsTheyWere) {
  TempDir dir;
  dir.write("system.log", kOneCall);
  dir.write("mdr.ans", "yesterday's ANSI bulletin");
  dir.write("mdr.asc", "yesterday's ASCII bulletin");
  // X has no field: the first caller row fails, after the page header was written.
  dir.write("mdr-201.cnf", "CONFIG = A20L07X3L07\r\nLABELS = YES\r\n");
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
  EXPECT_EQ(run.exitStatus, 247);
  EXPECT_TRUE(endsWith(run.output, errorText(9, "Invalid field type X in CONFIG string.\n")));
  // The bulletin's name is already in the output, so the failure came after the checks on the
  // configuration, at the stage where the earlier files could be harmed.
  EXPECT_NE(run.output.find("ANSI Output File   : mdr.ans\n"), std::string::npos);
  EXPECT_EQ(dir.read("mdr.ans"), "yesterday's ANSI bulletin");
  EXPECT_EQ(dir.read("mdr.asc"), "yesterday's ASCII bulletin");
  // The whole listing is compared so that a leftover temporary file under any name fails the test.
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"mdr-201.cnf", "mdr.ans", "mdr.asc", "system.log"}));
}

// Opening /dev/full succeeds and only writing to it fails, with "no space left". The run therefore
// has to check its writes, and buffered data may not reach the device before the flush or close.
TEST(Run, AFullDiskIsAnErrorNotASuccess) {
  MDR_SKIP_UNDER_LAUNCHER("/dev/full");
  TempDir dir;
  dir.write("system.log", kOneCall);
  dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf", "/ANS=/dev/full"});
  EXPECT_EQ(run.exitStatus, 250);
  EXPECT_TRUE(endsWith(run.output, errorText(6, "Can't create \"/dev/full\".\n"))) << run.output;
  EXPECT_EQ(run.output.find("Successful"), std::string::npos);
  // The ASCII bulletin had no trouble of its own, yet it must not appear when its ANSI partner
  // failed.
  EXPECT_FALSE(dir.exists("mdr.asc"));
}

TEST(Run, BulletinsThatCannotBeCreated) {
  TempDir dir;
  dir.write("system.log", kOneCall);
  dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
  std::filesystem::create_directory(dir.file("folder"));
  // The first path is an existing directory, the second lies in a directory that does not exist.
  // Both must end in the same error, naming the path as it was given.
  for (const char* path : {"folder", "missing/mdr.ans"}) {
    RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf", std::string("/ANS=") + path});
    EXPECT_EQ(run.exitStatus, 250);
    EXPECT_TRUE(endsWith(run.output, errorText(6, std::string("Can't create \"") + path + "\".\n")))
        << run.output;
  }
}

// Renaming a new file onto mdr.ans would replace the link itself, and a newly created file would
// get default permissions. The run has to replace the file the link points to and carry its mode
// over.
TEST(Run, AReplacedBulletinKeepsItsLinkAndItsPermissions) {
  MDR_SKIP_UNDER_LAUNCHER("symbolic links and permission bits");
  TempDir dir;
  dir.write("system.log", kOneCall);
  dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
  dir.write("shown/bulletin.ans", "old");
  chmod(dir.file("shown/bulletin.ans").c_str(), 0640);
  // A relative link target is resolved from the folder that holds the link, so this points into
  // shown beside mdr.ans.
  std::filesystem::create_symlink("shown/bulletin.ans", dir.file("mdr.ans"));
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("mdr.ans")));
  // The byte 05 opens every bulletin, so finding it in place of "old" shows that the new text
  // reached the link's target.
  EXPECT_EQ(dir.read("shown/bulletin.ans").substr(0, 1), "\x05");
  struct stat status;
  ASSERT_EQ(stat(dir.file("shown/bulletin.ans").c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also holds, leaving the permission bits to
  // compare.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // No temporary file left beside it.
  EXPECT_EQ(dir.list("shown"), std::vector<std::string>{"bulletin.ans"});
}

TEST(Run, OneFileForBothBulletinsKeepsTheAsciiOne) {
  TempDir dir;
  dir.write("system.log", kOneCall);
  dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf", "/ANS=both.txt", "/ASC=both.txt"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  std::string both = dir.read("both.txt");
  // The ANSI bulletin is full of escape sequences, so a file without a single ESC byte holds none
  // of it. The caller's name below rules out an empty file.
  EXPECT_EQ(both.find('\x1B'), std::string::npos);
  EXPECT_NE(both.find("Somebody"), std::string::npos);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"both.txt", "mdr-201.cnf", "system.log"}));
}

// A device cannot be replaced by renaming a finished file onto it, so the output has to go
// straight to it. The ASCII bulletin still takes its usual name.
TEST(Run, ABulletinOnTheNullDeviceIsWrittenDirectly) {
  const std::string device = testingWindowsBuild() ? "NUL" : "/dev/null";
  TempDir dir;
  dir.write("system.log", kOneCall);
  dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf", "/ANS=" + device});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(run.output.find("ANSI Output File   : " + device + "\n"), std::string::npos);
  // No temporary file beside it, nor one named after the device.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"mdr-201.cnf", "mdr.asc", "system.log"}));
}

// Cut to 16 bits, 70000 would show as 70000 - 65536 = 4464. The count is checked in the last row's
// number and in the closing prompt.
TEST(Run, CountsOfCallsAreNotCutTo16Bits) {
  TempDir dir;
  std::string log;
  // Each call adds 54 bytes, so 60 a call leaves room to spare and the string never has to grow in
  // the loop.
  log.reserve(70000 * 60);
  for (int i = 0; i < 70000; ++i)
    log += "22-Dec-26 10:00  Caller online at 2400\r\nUser offline\r\n";
  dir.write("system.log", log);
  dir.write("mdr-201.cnf", "CONFIG = V6R07A55L07\r\nHEIGHT = 32000\r\n");
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  std::string ascii = dir.read("mdr.asc");
  // Five digits set right in a field of six leave one blank after the row's left edge, BA, and end
  // at the column bar, B3.
  EXPECT_NE(ascii.find("\xBA 70000\xB3"), std::string::npos);
  EXPECT_NE(ascii.find("Listing complete, 70000 calls total."), std::string::npos);
  // The header takes three lines and the footer two, so the first page holds 32000 - 5 = 31995
  // calls.
  EXPECT_NE(ascii.find("Displayed 31995 calls so far"), std::string::npos);
  EXPECT_EQ(ascii.find("No Callers Found!"), std::string::npos);
}

}  // namespace
}  // namespace mdr::e2e
