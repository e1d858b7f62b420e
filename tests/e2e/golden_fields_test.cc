// Golden caller rows: the 12-hour clock, logoff times and minutes online (over
// midnight and with no logoff line), levels and rates with and without their
// texts, local calls, the ZEROC rule, and custom counters with and without
// display strings. Expected bytes are worked out by hand; comments track the
// ANSI rendition as (bright, blink, background, foreground).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

// Columns (no blanks around them unless given):
//   D6R0B  E5R07  F6R0B  H5R0A  I5R0E  J9L07  M5R07  N7L07  1K2R1F  a4L07  b2R07
// spans 6, 5, 6, 5, 5, 9, 5, 7, 3, 4, 2; W = 1 + 68 = 69.
// ZEROC 88 has bit 7 set: a zero count keeps its column's background and takes
// bright black, so K (1F) becomes 18 and b (07) becomes 08.
// FANCY is off, so no erase follows the prompt; the header and footer colour 4E
// has a blue background, so none of their blank runs becomes a cursor move.
TEST(GoldenFields, CallerRowFields) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "LOCAL = YES",
      "FANCY = NO",
      "ZEROC = 88",
      "BBSNAME = \"Owl\"",
      "SYSOPNAME = \"Al\"",
      "CONFIG = D6R0B E5R07 F6R0B H5R0A I5R0E J9L07",
      "CONFIG = M5R07 N7L07 1K2R1F a4L07 b2R07",
      "$LEVEL",
      "-1 = \"Newcomer\"",
      "20 = \"@0AMember\"",
      "$SPEED",
      "2400 = \"@0ESlow\"",
      "$CUSTOM",
      "a = \"Bulletin\" \"@0AYes\" \"@0CNo\"",
      "b = \"Door\"",
  };
  const std::vector<std::string> log = {
      // 00:05 to 00:40, a new user, one bulletin read.
      "22-Dec-26 00:05  Nora Night online at 2400 baud",
      "22-Dec-26 00:06  Newuser questionnaire answered",
      "22-Dec-26 00:20  Read Bulletin 2",
      "22-Dec-26 00:40  User offline (Carrier lost)",
      // A local call, no level line (level 0), two door lines, one download.
      "22-Dec-26 11:20  Sysop Sam online from console",
      "22-Dec-26 11:25  Opened Door CHESS",
      "22-Dec-26 11:40  Opened Door CHESS",
      "22-Dec-26 11:45  Download-Z C:\\FILES\\ATLAS.ZIP",
      "22-Dec-26 12:10  User offline (Carrier lost)",
      // Across midnight: 23:50 to 00:10 is 20 minutes.
      "22-Dec-26 23:50  Olga Owl online at 14400 baud",
      "22-Dec-26 23:50  level = 20",
      "22-Dec-26 23:55  Download-Z C:\\FILES\\STARS.ZIP",
      "22-Dec-26 23:59  Download-Z C:\\FILES\\MOON.ZIP",
      "23-Dec-26 00:10  User offline (Carrier lost)",
      // The log ends inside this call: no logoff time.
      "23-Dec-26 13:05  Pete Pager online at 33600 baud",
      "23-Dec-26 13:05  level = 100",
      "23-Dec-26 13:07  Read Bulletin 1",
  };
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;

  const std::initializer_list<int> spans = {6, 5, 6, 5, 5, 9, 5, 7, 3, 4, 2};
  std::string a = kFileStart + kPageStart;  // (0,0,0,7)
  // Credit line: blank, long credit, W - 48 = 21 blanks, author, blank.
  a += sgr("1;44;36") + " " + sgr("32") + "Morvenna Dialup Register v" + sgr("37") + "2.01";
  a += sgr("36") + blanks(21) + sgr("33") + "Ostrander Vielko" + sgr("36") + " ";
  a += sgr("40") + kCrLf;  // (1,0,0,6)
  // Title: t = 35, p = 34: 17 blanks each side.
  a += sgr("44") + blanks(17) + "Today's Callers to Owl, SysOp - Al." + blanks(17);
  a += sgr("40") + kCrLf;
  a += sgr("0;34") + topBorder(spans) + kCrLf;  // (0,0,0,4)
  // Row 1. D 12:05a (hour 0), E " 0:40" whose leading blank keeps the border's
  // rendition (only a blank's background counts), F 12:40a, H 0:35, I <New>,
  // J the -1 text in the column's 07, M 2400, N "Slow" in its own 0E, K zero
  // in 18 (its lead blank too), a's first text, b zero in 08.
  a += kDoubleBar + sgr("1;33") + "12:05a";
  a += sgr("0;34") + kBar + " " + sgr("37") + "0:40";
  a += sgr("34") + kBar + sgr("1;33") + "12:40a";
  a += sgr("0;34") + kBar + " " + sgr("1;32") + "0:35";
  a += sgr("0;34") + kBar + sgr("1;36") + "<New>";
  a += sgr("0;34") + kBar + sgr("37") + "Newcomer ";
  a += sgr("34") + kBar + " " + sgr("37") + "2400";
  a += sgr("34") + kBar + sgr("1;36") + "Slow   ";
  a += sgr("0;34") + kBar + sgr("1;41;30") + "  0";
  a += sgr("0;34") + kBar + sgr("1;32") + "Yes ";
  a += sgr("0;34") + kBar + " " + sgr("1;30") + "0";
  a += sgr("0;34") + kDoubleBar + kCrLf;
  // Row 2, local. D 11:20a (hour 11), E 12:10, F 12:10p (hour 12), H 0:50,
  // I and J "-----" for level 0, M and N "Local" (no $SPEED entry for 0),
  // K 1 in 1F, a's second text "No" in 0C, b's count 2.
  a += kDoubleBar + sgr("1;33") + "11:20a";
  a += sgr("0;34") + kBar + sgr("37") + "12:10";
  a += sgr("34") + kBar + sgr("1;33") + "12:10p";
  a += sgr("0;34") + kBar + " " + sgr("1;32") + "0:50";
  a += sgr("0;34") + kBar + sgr("1;36") + "-----";
  a += sgr("0;34") + kBar + sgr("37") + "-----    ";
  a += sgr("34") + kBar + sgr("37") + "Local";
  a += sgr("34") + kBar + sgr("37") + "Local  ";
  a += sgr("34") + kBar + sgr("1;41;37") + "  1";
  a += sgr("0;34") + kBar + sgr("1") + "No  ";
  a += sgr("0;34") + kBar + " " + sgr("37") + "2";
  a += sgr("34") + kDoubleBar + kCrLf;
  // Row 3, over midnight. D 11:50p, E " 0:10", F 12:10a, H 0:20, I 20 after
  // three blanks, J "Member" in its own 0A, M and N 14400 (no entry), K 2.
  a += kDoubleBar + sgr("1;33") + "11:50p";
  a += sgr("0;34") + kBar + " " + sgr("37") + "0:10";
  a += sgr("34") + kBar + sgr("1;33") + "12:10a";
  a += sgr("0;34") + kBar + " " + sgr("1;32") + "0:20";
  a += sgr("0;34") + kBar + "   " + sgr("1;36") + "20";
  a += sgr("0;34") + kBar + sgr("1;32") + "Member   ";
  a += sgr("0;34") + kBar + sgr("37") + "14400";
  a += sgr("34") + kBar + sgr("37") + "14400  ";
  a += sgr("34") + kBar + sgr("1;41;37") + "  2";
  a += sgr("0;34") + kBar + sgr("1") + "No  ";
  a += sgr("0;34") + kBar + " " + sgr("1;30") + "0";
  a += sgr("0;34") + kDoubleBar + kCrLf;
  // Row 4, no logoff line: D " 1:05p" (hour 13, its blank before the colour),
  // E and F empty (blanks only, so the border's rendition stays and the next
  // separator needs no escape), H 0:00, I and J 100, M and N 33600, K zero.
  a += kDoubleBar + " " + sgr("1;33") + "1:05p";
  a += sgr("0;34") + kBar + blanks(5);
  a += kBar + blanks(6);
  a += kBar + " " + sgr("1;32") + "0:00";
  a += sgr("0;34") + kBar + "  " + sgr("1;36") + "100";
  a += sgr("0;34") + kBar + sgr("37") + "100" + blanks(6);
  a += sgr("34") + kBar + sgr("37") + "33600";
  a += sgr("34") + kBar + sgr("37") + "33600  ";
  a += sgr("34") + kBar + sgr("1;41;30") + "  0";
  a += sgr("0;34") + kBar + sgr("1;32") + "Yes ";
  a += sgr("0;34") + kBar + " " + sgr("1;30") + "0";
  a += sgr("0;34") + kDoubleBar + kCrLf;  // (0,0,0,4)
  a += bottomBorder(spans) + kCrLf;
  // Final prompt, 48 cells, d = 21: 10 blanks and 11.
  a += sgr("1;44;36") + blanks(10) + "Listing complete, 4 calls total.  Press " + sgr("37") +
       "[ENTER]" + sgr("36") + "." + blanks(11);
  a += sgr("40") + kCrLf;
  a += kPageEnd + kFinalReset;
  EXPECT_TRUE(sameBytes(a, dir.read("mdr.ans")));

  std::string t = kFileStart + kFormFeed;
  t += " Morvenna Dialup Register v2.01" + blanks(21) + "Ostrander Vielko " + kCrLf;
  t += blanks(17) + "Today's Callers to Owl, SysOp - Al." + blanks(17) + kCrLf;
  t += topBorder(spans) + kCrLf;
  t += kDoubleBar + "12:05a" + kBar + " 0:40" + kBar + "12:40a" + kBar + " 0:35" + kBar + "<New>" +
       kBar + "Newcomer " + kBar + " 2400" + kBar + "Slow   " + kBar + "  0" + kBar + "Yes " +
       kBar + " 0" + kDoubleBar + kCrLf;
  t += kDoubleBar + "11:20a" + kBar + "12:10" + kBar + "12:10p" + kBar + " 0:50" + kBar + "-----" +
       kBar + "-----    " + kBar + "Local" + kBar + "Local  " + kBar + "  1" + kBar + "No  " +
       kBar + " 2" + kDoubleBar + kCrLf;
  t += kDoubleBar + "11:50p" + kBar + " 0:10" + kBar + "12:10a" + kBar + " 0:20" + kBar + "   20" +
       kBar + "Member   " + kBar + "14400" + kBar + "14400  " + kBar + "  2" + kBar + "No  " +
       kBar + " 0" + kDoubleBar + kCrLf;
  t += kDoubleBar + " 1:05p" + kBar + blanks(5) + kBar + blanks(6) + kBar + " 0:00" + kBar +
       "  100" + kBar + "100      " + kBar + "33600" + kBar + "33600  " + kBar + "  0" + kBar +
       "Yes " + kBar + " 0" + kDoubleBar + kCrLf;
  t += bottomBorder(spans) + kCrLf;
  t += blanks(10) + "Listing complete, 4 calls total.  Press [ENTER]." + blanks(11) + kCrLf;
  t += kPageEnd;
  EXPECT_TRUE(sameBytes(t, dir.read("mdr.asc")));
}

}  // namespace
}  // namespace mdr::e2e::golden
