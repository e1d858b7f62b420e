// mdrcheck's command line, its exit statuses, the text report and the JSON
// object as a whole, and that it writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check_support.h"

namespace mdr::check_test {
namespace {

using e2e::logCall;
using e2e::logTime;

// CALLDATE = YES shows only calls of the day being checked, so tests that count shown calls must
// fix that day. logTime gives 22 December 2026 unless a day is passed.
const std::string kBase = "CONFIG = 1|1A20L0F 1|1C5R0E\r\nCALLDATE = YES\r\n";

TEST(MdrcheckCommandLine, ItsOwnBadOptionsGiveTheUsageAndStatus2) {
  // 2026-02-30 has the right form but is no real day, 22-12-2026 is a real day in the wrong order,
  // and --json takes no value. Status 2 also stands for errors in a configuration, so the usage
  // text on the error stream is what tells the two apart.
  for (const char* bad : {"--frobnicate", "--date=2026-02-30", "--date=22-12-2026", "--json=yes"}) {
    TempDir dir;
    RunResult run = runCheck(dir.path(), {"/CNF=board.cnf", bad});
    EXPECT_EQ(run.exitStatus, 2) << bad;
    EXPECT_EQ(run.output, "") << bad;
    EXPECT_NE(run.errors.find("mdrcheck: "), std::string::npos) << bad;
    EXPECT_NE(run.errors.find("usage: mdrcheck [/CNF=configfile]"), std::string::npos) << bad;
  }
}

TEST(MdrcheckCommandLine, HelpAndVersion) {
  // The folder stays empty: both options must succeed without a configuration or a log.
  TempDir dir;
  RunResult help = runCheck(dir.path(), {"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.output.find("usage: mdrcheck"), std::string::npos);
  RunResult version = runCheck(dir.path(), {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.output, "mdrcheck 2.01\n");
}

TEST(MdrcheckCommandLine, MdrsParametersAreCountedWithoutTheChecksOwn) {
  TempDir dir;
  dir.write("board.cnf", kBase);
  dir.write("node.log", logCall(logTime(9, 5), "Ada"));
  // Four of mdr's, in any case and after any first character, and three of its own.
  JsonRun run = runCheckJson(dir.path(), {"-cnf=board.cnf", "--calls", "/log=node.log",
                                          "--date=2026-12-22", "/ANS=x.ans", "/asc=x.asc"});
  // The third option of its own is the --json that runCheckJson appends. One shown call needs
  // several parameters to arrive together: -cnf to find the board, /log to find node.log, and
  // --date to match the call's day.
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.report["logs"].array().at(0)["path"].string(), "node.log");
  EXPECT_EQ(run.report["summary"]["calls_shown"].number(), 1);
  EXPECT_EQ(run.report["calls"].array().size(), 1u);
}

TEST(MdrcheckCommandLine, TheDayIsTodayUnlessGiven) {
  TempDir dir;
  dir.write("board.cnf", kBase);
  // kBase names no log and the command line gives none, so system.log is read. Ada calls on the
  // 22nd and Bob on the 23rd: the faked clock shows Bob alone, and --date=2026-12-21 shows
  // neither.
  dir.write("system.log", logCall(logTime(9, 5), "Ada") + logCall(logTime(9, 5, 23), "Bob"));
  RunResult today = runCheck(dir.path(), {"/CNF=board.cnf", "--json"}, "2026-12-23 12:00:00");
  JsonValue report = JsonValue::parse(today.output);
  EXPECT_EQ(report["summary"]["date"].string(), "2026-12-23");
  EXPECT_EQ(report["summary"]["calls_shown"].number(), 1);
  JsonRun given = runCheckJson(dir.path(), {"/CNF=board.cnf", "--date=2026-12-21"});
  EXPECT_EQ(given.report["summary"]["calls_shown"].number(), 0);
}

TEST(MdrcheckReport, TheTextReport) {
  TempDir dir;
  dir.write("board.cnf", kBase);
  dir.write("system.log",
            "22-Dec-26 09:05 Ada Lovelace online at 2400 baud\r\nUser offline\r\n"
            "22-Dec-26 10:00  Pat online at 9600 baud\r\n");
  RunResult run = runCheck(dir.path(), {"/CNF=board.cnf", "--date=2026-12-22", "--calls"});
  // The warning sets the status to 1; the note alone would leave it at 0.
  EXPECT_EQ(run.exitStatus, 1);
  // 32 wide: two credit lines and the top border over 19 rows, then the footer.
  EXPECT_EQ(run.output,
            "system.log:1: warning: mdr reads the name from the line's 18th character on: the "
            "header names \"Ada Lovelace\", and the bulletin shows \"da Lovelace\", which loses "
            "\"A\" (mdr reads \"DD-Mon-YY HH:MM\" and two blanks before the name) [name-offset]\n"
            "system.log:3: note: the log ends inside the call of \"Pat\", which has no logoff "
            "line: mdr shows it without a logoff time and with 0:00 online; if the caller is "
            "still online, the next run shows the call whole [no-logoff]\n"
            "\n"
            "The calls, in the order mdr takes them:\n"
            "  system.log:1: 2026-12-22 09:05, node 1, \"da Lovelace\": shown\n"
            "  system.log:3: 2026-12-22 10:00, node 1, \"Pat\": shown\n"
            "\n"
            "Configuration: board.cnf\n"
            "Node 1: system.log, opened\n"
            "Calls: 2 calls read, 2 passing the tests, 2 shown on the bulletin of 2026-12-22\n"
            "Bulletin: 32 characters wide, 1 page of up to 19 calls\n"
            "0 errors, 1 warning, 1 note\n");
}

TEST(MdrcheckReport, ExitStatusFollowsTheWorstFinding) {
  // The log is the same in each case, so the configuration alone moves the status: 0 up to a note,
  // 1 for a log that does not open, 2 for a HEIGHT that is too small.
  const struct {
    std::string config;
    int status;
  } cases[] = {
      {kBase, 0},                              // nothing to say
      {"CONFIG = 1|1A20L0F 1|1C5R0E\r\n", 0},  // a note only: every call is listed
      {kBase + "LOGNAME = gone.log\r\n", 1},
      {kBase + "HEIGHT = 3\r\n", 2},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("board.cnf", c.config);
    dir.write("system.log", logCall(logTime(9, 5), "Ada"));
    RunResult run = runCheck(dir.path(), {"/CNF=board.cnf", "--date=2026-12-22"});
    EXPECT_EQ(run.exitStatus, c.status) << c.config << run.output;
  }
}

TEST(MdrcheckReport, TheJsonObject) {
  TempDir dir;
  // two.log is never written, so that one node opens and the other does not.
  dir.write("board.cnf", kBase + "MULTINODE = YES\r\nLOGNAME = one.log\r\nLOGNAME = two.log\r\n");
  // The escapes end at "r" and "n" because these are not hex digits; a letter from a to f there
  // would be taken into the escape. The second call is a day older than the first, which makes it
  // both out of order and left out by CALLDATE.
  dir.write("one.log",
            logCall(logTime(9, 5), "B\x82r\x90nice") + logCall(logTime(8, 5, 21), "Old"));
  JsonRun run = runCheckJson(dir.path(), {"/CNF=board.cnf", "--date=2026-12-22", "--calls"});
  EXPECT_EQ(run.exitStatus, 1);
  const JsonValue& report = run.report;
  for (const char* key : {"logs", "calls", "findings", "summary"}) EXPECT_TRUE(report.has(key));

  const auto& logs = report["logs"].array();
  // ASSERT stops the test here, as the indexing below needs both entries.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["node"].number(), 1);
  EXPECT_EQ(logs[0]["path"].string(), "one.log");
  EXPECT_TRUE(logs[0]["opened"].boolean());
  EXPECT_TRUE(logs[0]["reason"].isNull());
  EXPECT_FALSE(logs[1]["opened"].boolean());
  EXPECT_EQ(logs[1]["reason"].string(), "No such file or directory");

  const auto& calls = report["calls"].array();
  // --calls lists the calls left out as well: Old is there, not shown, with the test that it
  // failed as its reason.
  ASSERT_EQ(calls.size(), 2u);
  // A code page 437 name in UTF-8; a log's calls in the log's order.
  EXPECT_EQ(calls[0]["name"].string(), "BérÉnice");
  EXPECT_EQ(calls[0]["node"].number(), 1);
  EXPECT_EQ(calls[0]["path"].string(), "one.log");
  EXPECT_EQ(calls[0]["line"].number(), 1);
  EXPECT_EQ(calls[0]["date"].string(), "2026-12-22");
  EXPECT_EQ(calls[0]["time"].string(), "09:05");
  EXPECT_TRUE(calls[0]["shown"].boolean());
  EXPECT_TRUE(calls[0]["reason"].isNull());
  EXPECT_EQ(calls[1]["name"].string(), "Old");
  EXPECT_EQ(calls[1]["line"].number(), 3);
  EXPECT_FALSE(calls[1]["shown"].boolean());
  EXPECT_EQ(calls[1]["reason"].string(), "date");

  const auto& findings = report["findings"].array();
  ASSERT_EQ(findings.size(), 2u);  // one.log's calls out of order, two.log missing
  for (const JsonValue& finding : findings) {
    for (const char* key : {"severity", "code", "path", "line", "message"})
      EXPECT_TRUE(finding.has(key)) << key;
    EXPECT_EQ(finding["severity"].string(), "warning");
  }
  EXPECT_EQ(findings[0]["code"].string(), "out-of-order");
  EXPECT_EQ(findings[0]["path"].string(), "one.log");
  EXPECT_EQ(findings[0]["line"].number(), 3);
  EXPECT_EQ(findings[1]["code"].string(), "log-not-opened");
  EXPECT_TRUE(findings[1]["line"].isNull());

  const JsonValue& summary = report["summary"];
  EXPECT_EQ(summary["config"].string(), "board.cnf");
  // calls_read counts Old and calls_shown does not.
  EXPECT_EQ(summary["calls_read"].number(), 2);
  EXPECT_EQ(summary["calls_shown"].number(), 1);
  EXPECT_EQ(summary["width"].number(), 32);
  EXPECT_EQ(summary["pages"].number(), 1);
  EXPECT_EQ(summary["warnings"].number(), 2);
  EXPECT_EQ(summary["exit_status"].number(), 1);

  // Without --calls there is no list of them.
  EXPECT_FALSE(runCheckJson(dir.path(), {"/CNF=board.cnf"}).report.has("calls"));
}

TEST(MdrcheckReport, AfterAnErrorInTheConfigurationOnlyTheLogsAreTold) {
  TempDir dir;
  dir.write("board.cnf", "LOGNAME = one.log\r\nCALLDATE = maybe\r\n" + kBase);
  dir.write("one.log", logCall(logTime(9, 5), "Bartholomew Quillfeather-Smythe"));
  JsonRun run = runCheckJson(dir.path(), {"/CNF=board.cnf", "--calls"});
  EXPECT_EQ(run.exitStatus, 2);
  const auto& findings = run.report["findings"].array();
  // One finding only: the 31-character name in the log must add none, since no call is judged
  // after the error.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0]["code"].string(), "mdr-error");
  EXPECT_EQ(findings[0]["line"].number(), 2);
  ASSERT_EQ(run.report["logs"].array().size(), 1u);
  EXPECT_TRUE(run.report["logs"].array()[0]["opened"].boolean());
  // The list is present but empty, because --calls was given, while the count is null and not 0:
  // no calls were read, which is different from reading a log without calls.
  EXPECT_TRUE(run.report["calls"].array().empty());
  EXPECT_TRUE(run.report["summary"]["calls_read"].isNull());
  EXPECT_FALSE(run.report["summary"]["config_read"].boolean());
}

// Every name in the folder with its size, kind and times.
std::map<std::string, std::string> folderState(const std::filesystem::path& folder) {
  // Sorted by path, so two states compare equal whatever order the folder is walked in.
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat info {};
    // lstat describes a link itself and not its target. The time kept is that of the last change,
    // to the nanosecond, so rewriting a file with the same bytes would normally still show. The
    // access time is left out because merely reading a file can move it.
    lstat(entry.path().c_str(), &info);
    state[entry.path().string()] =
        std::to_string(info.st_size) + " " + std::to_string(info.st_mode) + " " +
        std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
  }
  return state;
}

TEST(MdrcheckReport, WritesNothing) {
  TempDir dir;
  // Bulletins from an earlier run, and paths of bulletins that do not exist yet.
  dir.write("board.cnf", kBase + "BLANKLOG = YES\r\nMDRANSI = new.ans\r\n");
  // An existing bulletin with known contents: writing over it would change its size or its time,
  // and creating new.ans would add a name to the state.
  dir.write("mdr.asc", "yesterday");
  dir.write("system.log", logCall(logTime(9, 5), "Ada"));
  // Taken once, before the first run, so a change made by any run also fails the comparisons after
  // it.
  const auto before = folderState(dir.path());
  // Covers the text and JSON reports, then a missing log and a missing configuration, as the
  // failing runs must leave the folder alone too. The first list spells out its type because the
  // element type cannot be deduced from bare braces.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"/CNF=board.cnf"},
                                                    {"/CNF=board.cnf", "--json", "--calls"},
                                                    {"/CNF=board.cnf", "/LOG=missing.log"},
                                                    {"/CNF=missing.cnf"}}) {
    RunResult run = runCheck(dir.path(), arguments);
    EXPECT_NE(run.exitStatus, -1);
    EXPECT_EQ(folderState(dir.path()), before);
  }
}

}  // namespace
}  // namespace mdr::check_test
