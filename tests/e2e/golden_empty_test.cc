// Golden "No Callers Found!" bulletins: at table widths 61 and 62 (short and
// long prompt), when the log holds no call that passes the filters, and when no
// log opens at all (with and without BLANKLOG). Expected bytes are worked out
// by hand; comments track the ANSI rendition as (bright, blink, background,
// foreground).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

// ---------------------------------------------------------------------------
// W = 61 (one column A59), default header and footer colours 4E. The log has
// three calls and every one is left out: an ignored name, a local call with
// LOCAL off, and a level above SECURITY.

TEST(GoldenEmpty, NoCallPassesTheFiltersAtWidth61) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log", "MDRANSI = mdr.ans", "MDRASCII = mdr.asc",
      "CALLDATE = NO",       "SECURITY = 100",    "BBSNAME = \"Owl Roost\"",
      "SYSOPNAME = \"Al\"",  "CONFIG = A59L07",   "$IGNORE",
      "\"Spam Bot\"",
  };
  const std::vector<std::string> log = {
      "22-Dec-26 08:00  Spam Bot online at 2400 baud",
      "22-Dec-26 08:01  User offline (Carrier lost)",
      "22-Dec-26 09:00  Sysop online from console",
      "22-Dec-26 09:30  User offline (Carrier lost)",
      "22-Dec-26 10:00  Hi Level online at 9600 baud",
      "22-Dec-26 10:00  level = 200",
      "22-Dec-26 10:30  User offline (Carrier lost)",
  };
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  // The logs opened, so this is the ordinary completion message.
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;

  std::string a = kFileStart + kPageStart;  // (0,0,0,7)
  // Credit line: blank, long credit, W - 48 = 13 blanks, author, blank.
  a += sgr("1;44;36") + " " + sgr("32") + "Morvenna Dialup Register v" + sgr("37") + "2.01";
  a += sgr("36") + blanks(13) + sgr("33") + "Ostrander Vielko" + sgr("36") + " ";
  a += sgr("40") + kCrLf;  // (1,0,0,6)
  // Title: t = 30 + 9 + 2 = 41, p = 20: 10 blanks each side.
  a += sgr("44") + blanks(10) + "Today's Callers to Owl Roost, SysOp - Al." + blanks(10);
  a += sgr("40") + kCrLf;  // (1,0,0,6)
  // W - 17 = 44: 22 blanks in 0F, the text in 0F, 22 blanks in that rendition.
  a += sgr("37") + blanks(22) + "No Callers Found!" + blanks(22) + kCrLf;  // (1,0,0,7)
  // No bottom border. W < 62: "Hit [ENTER].", d = 49: 24 blanks and 25.
  a += sgr("44;36") + blanks(24) + "Hit " + sgr("37") + "[ENTER]" + sgr("36") + "." + blanks(25);
  a += sgr("40") + kCrLf;
  a += kPageEnd + kFinalReset;
  EXPECT_TRUE(sameBytes(a, dir.read("mdr.ans")));

  std::string t = kFileStart + kFormFeed;
  t += " Morvenna Dialup Register v2.01" + blanks(13) + "Ostrander Vielko " + kCrLf;
  t += blanks(10) + "Today's Callers to Owl Roost, SysOp - Al." + blanks(10) + kCrLf;
  t += blanks(22) + "No Callers Found!" + blanks(22) + kCrLf;
  t += blanks(24) + "Hit [ENTER]." + blanks(25) + kCrLf;
  t += kPageEnd;
  EXPECT_TRUE(sameBytes(t, dir.read("mdr.asc")));
}

// ---------------------------------------------------------------------------
// W = 62 (one column A60), header 70 (credits 78, "2.01" 7F, author 7B),
// footer 1E (highlight 1F), and a board name with its own colour 0E.

std::vector<std::string> width62Config(const std::string& logName, const std::string& blankLog) {
  return {
      "LOGNAME = " + logName, "MDRANSI = mdr.ans",          "MDRASCII = mdr.asc",
      "CALLDATE = YES",       "BLANKLOG = " + blankLog,     "HEADERC = 70",
      "FOOTERC = 1E",         "BBSNAME = \"@0EOwl Roost\"", "SYSOPNAME = \"Al\"",
      "CONFIG = A60L07",
  };
}

// The empty page at W = 62, up to and including its 0x01.
std::string width62EmptyPageAnsi() {
  std::string a = kFileStart + kPageStart;                            // (0,0,0,7)
  a += sgr("47;30") + " ";                                            // (0,0,7,0)
  a += sgr("1") + "Morvenna Dialup Register v" + sgr("37") + "2.01";  // (1,0,7,7)
  a += sgr("0;47;30") + blanks(14);  // bright off: reset, then white on black again
  a += sgr("1;33") + "Ostrander Vielko";
  a += sgr("0;47;30") + " ";
  a += sgr("40") + kCrLf;  // (0,0,0,0)
  // Title: t = 41, p = 21: 10 blanks before and 11 after. The board name keeps
  // its 0E; ", SysOp - " is back in 70.
  a += sgr("47") + blanks(10) + "Today's Callers to ";
  a += sgr("1;40;36") + "Owl Roost";
  a += sgr("0;47;30") + ", SysOp - Al." + blanks(11);
  a += sgr("40") + kCrLf;  // (0,0,0,0)
  // W - 17 = 45: 22 blanks before, 23 after.
  a += sgr("1;37") + blanks(22) + "No Callers Found!" + blanks(23) + kCrLf;  // (1,0,0,7)
  // W >= 62: the long prompt with 0 calls, 48 cells, d = 14.
  a += sgr("41;36") + blanks(7) + "Listing complete, 0 calls total.  Press " + sgr("37") +
       "[ENTER]" + sgr("36") + "." + blanks(7);
  a += sgr("40") + kCrLf;
  a += kPageEnd;
  return a;
}

std::string width62EmptyPageAscii() {
  std::string t = kFileStart + kFormFeed;
  t += " Morvenna Dialup Register v2.01" + blanks(14) + "Ostrander Vielko " + kCrLf;
  t += blanks(10) + "Today's Callers to Owl Roost, SysOp - Al." + blanks(11) + kCrLf;
  t += blanks(22) + "No Callers Found!" + blanks(23) + kCrLf;
  t += blanks(7) + "Listing complete, 0 calls total.  Press [ENTER]." + blanks(7) + kCrLf;
  t += kPageEnd;
  return t;
}

// The same page for two reasons. CALLDATE is on and today is 22 December
// 2026: a call of the day before, one of the same day a year before and one of
// the same day a month before are left out. Or no log opens and BLANKLOG is on:
// then the run ends before the closing reset of the ANSI file.
TEST(GoldenEmpty, NoCallOfTodayOrNoLogWithBlankLogAtWidth62) {
  const std::vector<std::string> notToday = {
      "21-Dec-26 23:55  Late Larry online at 2400 baud",
      "22-Dec-26 00:20  User offline (Carrier lost)",
      "22-Dec-25 10:00  Year Early online at 2400 baud",
      "22-Dec-25 10:10  User offline (Carrier lost)",
      "22-Nov-26 10:00  Month Early online at 2400 baud",
      "22-Nov-26 10:10  User offline (Carrier lost)",
  };
  const struct {
    const char* name;
    std::vector<std::string> config;
    const std::vector<std::string>* log;
    std::string outputEnd;
    std::string ansiEnd;
  } cases[] = {
      {"no call of today", width62Config("today.log", "NO"), &notToday,
       kBothFilesWritten + kSuccess, kFinalReset},
      {"no log, BLANKLOG on", width62Config("missing.log", "YES"), nullptr,
       kBothFilesWritten + kSuccessNoCallers, ""},
  };
  RunOptions options;
  options.fakeTime = "2026-12-22 12:00:00";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RunResult run = runScenario(dir, c.config, c.log, options);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(endsWith(run.output, c.outputEnd)) << run.output;
    EXPECT_TRUE(sameBytes(width62EmptyPageAnsi() + c.ansiEnd, dir.read("mdr.ans")));
    EXPECT_TRUE(sameBytes(width62EmptyPageAscii(), dir.read("mdr.asc")));
  }
}

// No log opens and BLANKLOG is off: no bulletin file is created.
TEST(GoldenEmpty, NoLogWithoutBlankLog) {
  TempDir dir;
  RunResult run = runScenario(dir, width62Config("missing.log", "NO"), nullptr);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, "System Log File    : missing.log\n" + kSuccessNoCallers))
      << run.output;
  EXPECT_EQ(run.output.find("Output File"), std::string::npos) << run.output;
  EXPECT_EQ(dir.list(), std::vector<std::string>{"mdr-201.cnf"});
}

}  // namespace
}  // namespace mdr::e2e::golden
