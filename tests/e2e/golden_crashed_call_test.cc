// Calls without a logoff line: a node that went down in mid-call, so that the
// next thing in its log is the next caller's header. The crashed call is shown
// without a logoff time and the next call is shown as it was. Expected bytes
// and rows are worked out by hand; comments track the ANSI rendition as
// (bright, blink, background, foreground).
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

const std::vector<std::string> kCrashThenTwoCalls = {
    "22-Dec-26 09:30  Pat online at 9600 baud",    "22-Dec-26 09:31  Invalid password",
    "22-Dec-26 11:00  Third online at 2400 baud",  "22-Dec-26 11:10  User offline (Normal logoff)",
    "22-Dec-26 11:20  Fourth online at 2400 baud", "22-Dec-26 11:30  User offline (Normal logoff)",
};

// Columns 1|1A19L0F span 21, 1|1D6R0E 8, 1|1U9L0C 11: W = 1 + 22 + 9 + 12 = 44.
// W < 48: two credit lines and no title, so the header is 3 lines and HEIGHT 24
// leaves 21. Three rows and the footer take 5 of them; FANCY erases the other 16.
TEST(GoldenCrashedCall, TheCallsAfterACrashKeepTheirOwnRows) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "CONFIG = 1|1A19L0F 1|1D6R0E 1|1U9L0C",
      "$EVENT",
      "A = \"Normal\"",
      "C = \"BadPass\"",
  };
  RunResult run = runScenario(dir, config, &kCrashThenTwoCalls);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;

  const std::string credit = "Morvenna Dialup Register v";
  const std::string author = "Ostrander Vielko";
  std::string a = kFileStart + kPageStart;  // (0,0,0,7)
  // The long credit centred, 7 + 30 + 7, then the author's, 14 + 16 + 14, in 4E
  // with the credit's own 4A, 4F and 4B.
  a += sgr("1;44;36") + blanks(7) + sgr("32") + credit + sgr("37") + "2.01" + sgr("36") +
       blanks(7) + sgr("40") + kCrLf;  // (1,0,0,6)
  a += sgr("44") + blanks(14) + sgr("33") + author + sgr("36") + blanks(14) + sgr("40") + kCrLf;
  a += sgr("0;34") + topBorder({21, 8, 11}) + kCrLf;  // (0,0,0,4)
  // Each row from (0,0,0,4): the name in 0F, the 12-hour logon time in 0E and
  // the $EVENT text in the column's 0C, whose blue foreground the bar left.
  auto rowAnsi = [](const std::string& name, const std::string& logon, const std::string& event) {
    return kDoubleBar + sgr("1;37") + " " + name + blanks(19 - name.size()) + " " + sgr("0;34") +
           kBar + sgr("1;36") + " " + logon + " " + sgr("0;34") + kBar + sgr("1") + " " + event +
           blanks(9 - event.size()) + " " + sgr("0;34") + kDoubleBar + kCrLf;
  };
  // Pat's call has no logoff line, and keeps the wrong password it gave.
  a += rowAnsi("Pat", " 9:30a", "BadPass");
  a += rowAnsi("Third", "11:00a", "Normal");
  a += rowAnsi("Fourth", "11:20a", "Normal");
  a += bottomBorder({21, 8, 11}) + kCrLf;
  // W < 62: "Hit [ENTER].", d = 32, 16 blanks each side.
  a += sgr("1;44;36") + blanks(16) + "Hit " + sgr("37") + "[ENTER]" + sgr("36") + "." + blanks(16) +
       sgr("40") + kCrLf;
  for (int line = 0; line < 15; ++line) a += kEraseLine + kCursorDown;
  a += kEraseLine + kPageEnd + kFinalReset;
  EXPECT_TRUE(sameBytes(a, dir.read("mdr.ans")));

  std::string t = kFileStart + kFormFeed;
  t += blanks(7) + credit + "2.01" + blanks(7) + kCrLf;
  t += blanks(14) + author + blanks(14) + kCrLf;
  t += topBorder({21, 8, 11}) + kCrLf;
  t += kDoubleBar + " Pat" + blanks(16) + " " + kBar + "  9:30a " + kBar + " BadPass" + blanks(2) +
       " " + kDoubleBar + kCrLf;
  t += kDoubleBar + " Third" + blanks(14) + " " + kBar + " 11:00a " + kBar + " Normal" + blanks(3) +
       " " + kDoubleBar + kCrLf;
  t += kDoubleBar + " Fourth" + blanks(13) + " " + kBar + " 11:20a " + kBar + " Normal" +
       blanks(3) + " " + kDoubleBar + kCrLf;
  t += bottomBorder({21, 8, 11}) + kCrLf;
  t += blanks(16) + "Hit [ENTER]." + blanks(16) + kCrLf + kPageEnd;
  EXPECT_TRUE(sameBytes(t, dir.read("mdr.asc")));
}

// The rows of the table for boards whose nodes went down in mid-call: node,
// name, logon and logoff time (empty without a logoff line) and outcome.
struct CrashCase {
  const char* what;
  std::vector<std::vector<std::string>> logs;  // one per node
  std::vector<std::string> keys;               // more configuration keys
  std::optional<std::string> fakeTime;
  std::vector<std::string> rows;
};

std::vector<CrashCase> crashCases() {
  const std::vector<std::string> nameless = {
      "22-Dec-26 09:00  Ann online at 2400 baud",
      "22-Dec-26 09:20  User offline (Normal logoff)",
      "22-Dec-26 09:30  online at 9600 baud",  // the marker stands before the name's place
      "22-Dec-26 09:31  Invalid password",
      "22-Dec-26 11:00  Bob online at 2400 baud",
      "22-Dec-26 11:10  User offline (Normal logoff)",
  };
  const std::vector<std::string> beforeAReEntry = {
      "22-Dec-26 09:30  Pat online at 9600 baud", "22-Dec-26 09:31  Invalid password",
      "22-Dec-26 10:00  Rex online at 2400 baud", "22-Dec-26 10:10  Re-Entering the board",
      "22-Dec-26 10:11  Rex online at 2400 baud", "22-Dec-26 10:20  User offline (Normal logoff)",
  };
  const std::vector<std::string> afterAReEntry = {
      "22-Dec-26 10:00  Rex online at 2400 baud",      "22-Dec-26 10:05  Invalid password",
      "22-Dec-26 10:10  Re-Entering the board",        "22-Dec-26 11:00  Sue online at 9600 baud",
      "22-Dec-26 11:20  User offline (Normal logoff)",
  };
  const std::vector<std::string> node1 = {
      "22-Dec-26 09:00  Ann online at 2400 baud",
      "22-Dec-26 09:05  Invalid password",
      "22-Dec-26 10:00  Cat online at 2400 baud",
      "22-Dec-26 10:20  User offline (Normal logoff)",
  };
  const std::vector<std::string> node2 = {
      "22-Dec-26 09:30  Bob online at 9600 baud",
      "22-Dec-26 09:50  User offline (Normal logoff)",
      "22-Dec-26 10:10  Dan online at 9600 baud",
      "22-Dec-26 10:40  User offline (Normal logoff)",
  };
  const std::vector<std::string> lastCall = {
      "22-Dec-26 09:00  Ann online at 2400 baud", "22-Dec-26 09:20  User offline (Normal logoff)",
      "22-Dec-26 09:30  Pat online at 9600 baud", "22-Dec-26 09:31  Invalid password",
      "22-Dec-26 11:00  Zed online at 2400 baud", "22-Dec-26 11:05  Download-Z C:\\FILES\\A.ZIP",
  };
  std::vector<std::string> yesterday = kCrashThenTwoCalls;
  yesterday[0] = "21-Dec-26 23:30  Pat online at 9600 baud";
  yesterday[1] = "21-Dec-26 23:31  Invalid password";
  const std::string today = "2026-12-22 12:00:00";
  const std::string pat = "1 Pat     9:30       BadPass";
  const std::string third = "1 Third  11:00 11:10 Normal";
  const std::string fourth = "1 Fourth 11:20 11:30 Normal";
  return {
      {"a crashed call with no name is not shown",
       {nameless},
       {},
       {},
       {"1 Ann     9:00  9:20 Normal", "1 Bob    11:00 11:10 Normal"}},
      {"a crash right before a call that re-enters",
       {beforeAReEntry},
       {},
       {},
       {pat, "1 Rex    10:11 10:20 ReEnter"}},
      // Nothing tells this header from the re-entering caller's own: one call,
      // with the next caller's name and times and the outcome ranked over both.
      {"a crash right after a re-entry joins the next call to it",
       {afterAReEntry},
       {},
       {},
       {"1 Sue    11:00 11:20 BadPass"}},
      {"a crash on one node of two",
       {node1, node2},
       {},
       {},
       {"1 Ann     9:00       BadPass", "2 Bob     9:30  9:50 Normal",
        "1 Cat    10:00 10:20 Normal", "2 Dan    10:10 10:40 Normal"}},
      {"the last calls of two nodes, one of them after a crash",
       {node1, node2},
       {"CALLCOUNT = 2"},
       {},
       {"1 Cat    10:00 10:20 Normal", "2 Dan    10:10 10:40 Normal"}},
      {"a crash as the log's last call",
       {lastCall},
       {},
       {},
       {"1 Ann     9:00  9:20 Normal", pat, "1 Zed    11:00       Normal"}},
      {"CALLCOUNT counts the crashed call",
       {kCrashThenTwoCalls},
       {"CALLCOUNT = 3"},
       {},
       {pat, third, fourth}},
      {"CALLCOUNT starts after the crashed call",
       {kCrashThenTwoCalls},
       {"CALLCOUNT = 2"},
       {},
       {third, fourth}},
      {"today's calls after yesterday's crash",
       {yesterday},
       {"CALLDATE = YES"},
       today,
       {third, fourth}},
      {"the last of today's calls after yesterday's crash",
       {yesterday},
       {"CALLDATE = YES", "CALLCOUNT = 1"},
       today,
       {fourth}},
  };
}

void PrintTo(const CrashCase& c, std::ostream* out) {
  *out << c.what;
}

class CrashedCalls : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashedCalls, ShowTheRowsWorkedOutByHand) {
  const CrashCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> config = c.keys;
  if (c.logs.size() > 1) config.push_back("MULTINODE = YES");
  for (size_t node = 1; node <= c.logs.size(); ++node) {
    std::string name = "node" + std::to_string(node) + ".log";
    config.push_back("LOGNAME = " + name);
    dir.write(name, joinLines(c.logs[node - 1], "\r\n"));
  }
  if (!c.fakeTime) config.push_back("CALLDATE = NO");
  for (const char* line : {"CONFIG = W2R07 A6L07 C5R07 E5R07 U7L07", "$EVENT", "A = \"Normal\"",
                           "C = \"BadPass\"", "M = \"ReEnter\""})
    config.push_back(line);
  RunOptions options;
  options.fakeTime = c.fakeTime;
  RunResult run = runScenario(dir, config, nullptr, options);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(tableRows(dir.read("mdr.asc")), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Boards, CrashedCalls, ::testing::ValuesIn(crashCases()),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace mdr::e2e::golden
