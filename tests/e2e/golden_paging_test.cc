// Golden three-page bulletins, with FANCY on (later pages repainted in place)
// and off (every page cleared and drawn in full). Expected bytes are worked out
// by hand; comments track the ANSI rendition as (bright, blink, background,
// foreground).
//
// Set-up: HEIGHT 11, LABELS and TOTALS on, header 3 lines + labels 2 = 5, so
// 6 lines are left: two calls, the totals (2) and the footer (2) per full page.
// Five calls give two full pages and a closing page with one call. Header 0E
// and footer 07 have a black background, so with FANCY off the blank runs of
// six or more become a blank and a cursor-forward sequence.
// Columns: 1|1A23L0A span 25, 1|1C5R0E 7, 1|1E5R0E 7, 1|1H5R0A 7, 7|1V2R0B 10;
// W = 1 + 26 + 8 + 8 + 8 + 11 = 62, so the long prompts are used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

std::vector<std::string> threePageConfig(bool fancy) {
  return {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "HEIGHT = 11",
      "LABELS = YES",
      "TOTALS = YES",
      std::string("FANCY = ") + (fancy ? "YES" : "NO"),
      "HEADERC = 0E",
      "FOOTERC = 07",
      "INSIDEC = 06",
      "BBSNAME = \"Lighthouse\"",
      "SYSOPNAME = \"Ned\"",
      "CONFIG = 1|1A23L0A 1|1C5R0E 1|1E5R0E 1|1H5R0A 7|1V2R0B",
      "$LABEL",
      "A = \"Caller\"",
      "C = \"On\"",
      "E = \"Off\"",
      "H = \"Time\"",
      "V = \"#\"",
      "Z = \"Total\"",
  };
}

const std::vector<std::string> kFiveCallsLog = {
    "22-Dec-26 08:05  Ann Archer online at 2400 baud",
    "22-Dec-26 08:35  User offline (Carrier lost)",
    "22-Dec-26 09:10  Bob Brand online at 9600 baud",
    "22-Dec-26 10:25  User offline (Carrier lost)",
    "22-Dec-26 11:00  Cy Cole online at 2400 baud",
    "22-Dec-26 11:04  User offline (Carrier lost)",
    "22-Dec-26 12:30  Dee Dunn online at 14400 baud",
    "22-Dec-26 13:00  User offline (Carrier lost)",
    "22-Dec-26 14:45  Eve Estes online at 28800 baud",
    "22-Dec-26 16:05  User offline (Carrier lost)",
};

// The separator under the labels and above the totals: ends in 04, fill and
// junctions in INSIDEC 06. Drawn from (0,0,0,4), it leaves (0,0,0,4).
std::string separatorAnsi() {
  return kRuleLeft + sgr("36") + borderChars("", kSingleRule, kCross, "", {25, 7, 7, 7, 10}) +
         sgr("34") + kRuleRight + kCrLf;
}

std::string expectedAnsi(bool fancy) {
  // Blank runs of putRepeat on a black background: with FANCY off, the first
  // blank and then a cursor-forward over the rest.
  const std::string credit14 = fancy ? blanks(14) : " " + cursorForward(13);
  const std::string title9 = fancy ? blanks(9) : " " + cursorForward(8);
  const std::string title10 = fancy ? blanks(10) : " " + cursorForward(9);
  const std::string label19 = fancy ? blanks(19) : " " + cursorForward(18);
  const std::string label9 = fancy ? blanks(9) : " " + cursorForward(8);
  const std::string vLead = fancy ? blanks(7) : " " + cursorForward(6);  // V's lead
  const std::string prompt7 = fancy ? blanks(7) : " " + cursorForward(6);

  // The whole page header, drawn from a cleared screen (0,0,0,7).
  std::string header = kPageStart;
  header += sgr("1;36") + " " + sgr("32") + "Morvenna Dialup Register v" + sgr("37") + "2.01";
  header += sgr("36") + credit14 + sgr("33") + "Ostrander Vielko" + sgr("36") + " " + kCrLf;
  // Title: t = 30 + 10 + 3 = 43, p = 19: 9 blanks before, 10 after, all in 0E.
  header += title9 + "Today's Callers to Lighthouse, SysOp - Ned." + title10 + kCrLf;
  header += sgr("0;34") + topBorder({25, 7, 7, 7, 10}) + kCrLf;  // (0,0,0,4)
  header += kDoubleBar + sgr("1;37") + "Caller" + label19;
  header += sgr("0;36") + kBar + sgr("1;37") + "On" + blanks(5);
  header += sgr("0;36") + kBar + sgr("1;37") + "Off" + blanks(4);
  header += sgr("0;36") + kBar + sgr("1;37") + "Time" + blanks(3);
  header += sgr("0;36") + kBar + sgr("1;37") + "#" + label9;
  header += sgr("0;34") + kDoubleBar + kCrLf;
  header += separatorAnsi();  // (0,0,0,4)

  // Caller rows, each drawn from (0,0,0,4) and leaving (0,0,0,4). After a bright
  // cell the 06 separator needs a reset and cyan; the 0E times then add only
  // bright, as their colour is the separator's cyan.
  auto columnsAfterName = [&](const std::string& on, const std::string& off,
                              const std::string& minutes, const std::string& number) {
    return sgr("0;36") + kBar + sgr("1") + " " + on + " " + sgr("0;36") + kBar + sgr("1") + " " +
           off + " " + sgr("0;36") + kBar + sgr("1;32") + "  " + minutes + " " + sgr("0;36") +
           kBar + sgr("1;33") + vLead + " " + number + " " + sgr("0;34") + kDoubleBar + kCrLf;
  };
  const std::string row1 = kDoubleBar + sgr("1;32") + " Ann Archer" + blanks(13) + " " +
                           columnsAfterName(" 8:05", " 8:35", "0:30", "1");
  const std::string row2 = kDoubleBar + sgr("1;32") + " Bob Brand" + blanks(14) + " " +
                           columnsAfterName(" 9:10", "10:25", "1:15", "2");
  const std::string row3 = kDoubleBar + sgr("1;32") + " Cy Cole" + blanks(16) + " " +
                           columnsAfterName("11:00", "11:04", "0:04", "3");
  const std::string row4 = kDoubleBar + sgr("1;32") + " Dee Dunn" + blanks(15) + " " +
                           columnsAfterName("12:30", "13:00", "0:30", "4");
  const std::string row5 = kDoubleBar + sgr("1;32") + " Eve Estes" + blanks(14) + " " +
                           columnsAfterName("14:45", "16:05", "1:20", "5");

  // Totals rows: the Z label under A, no totals for C and E, running minutes
  // and the count of calls shown. Drawn from (0,0,0,4).
  auto totals = [&](const std::string& minutes, const std::string& number) {
    return kDoubleBar + sgr("1;32") + " Total" + blanks(18) + " " + sgr("0;36") + kBar + sgr("1") +
           blanks(7) + sgr("0;36") + kBar + sgr("1") + blanks(7) + sgr("0;36") + kBar +
           sgr("1;32") + "  " + minutes + " " + sgr("0;36") + kBar + sgr("1;33") + vLead + " " +
           number + " " + sgr("0;34") + kDoubleBar + kCrLf;
  };
  const std::string bottom = bottomBorder({25, 7, 7, 7, 10}) + kCrLf;
  // Intermediate prompt, 59 cells, d = 3: one blank in 07 before, two after.
  // [ENTER] is 0F; the full stop's 07 needs a reset to drop bright.
  auto morePrompt = [&](const std::string& shown) {
    return sgr("37") + " " + "Displayed " + shown + " calls so far, and there's more!  Press " +
           sgr("1") + "[ENTER]" + sgr("0") + "." + blanks(2);
  };

  std::string a = kFileStart;
  // Page 1: full header, two rows, totals 1:45 (30 + 75), intermediate footer.
  a += header + row1 + row2 + separatorAnsi() + totals("1:45", "2") + bottom;
  a += morePrompt("2") + kPageEnd;  // ends in (0,0,0,7)
  // Page 2.
  if (fancy) {
    // Cursor to line 3 + title 1 + labels 2 = 6; the header is not written.
    // The rendition is still the prompt's (0,0,0,7), so the edge needs blue.
    a += cursorToLine(6) + sgr("34") + row3 + row4;
    // The totals separator and the bottom border are stepped over.
    a += kCursorDown + totals("2:19", "4") + kCursorDown;
  } else {
    a += header + row3 + row4 + separatorAnsi() + totals("2:19", "4") + bottom;
  }
  a += morePrompt("4") + kPageEnd;
  // Page 3, the closing page: one row, then separator, totals and bottom border
  // are drawn in full (3:39 = 219 minutes), and the final prompt with a line end.
  if (fancy) {
    a += cursorToLine(6) + sgr("34") + row5;
  } else {
    a += header + row5;
  }
  a += separatorAnsi() + totals("3:39", "5") + bottom;
  a += sgr("37") + prompt7 + "Listing complete, 5 calls total.  Press " + sgr("1") + "[ENTER]" +
       sgr("0") + "." + prompt7 + kCrLf;
  // FANCY: 11 - 10 lines = 1 line left below the footer, erased.
  if (fancy) a += kEraseLine;
  a += kPageEnd + kFinalReset;
  return a;
}

std::string expectedAscii() {
  std::string header = kFormFeed;
  header += " Morvenna Dialup Register v2.01" + blanks(14) + "Ostrander Vielko " + kCrLf;
  header += blanks(9) + "Today's Callers to Lighthouse, SysOp - Ned." + blanks(10) + kCrLf;
  header += topBorder({25, 7, 7, 7, 10}) + kCrLf;
  header += kDoubleBar + "Caller" + blanks(19) + kBar + "On" + blanks(5) + kBar + "Off" +
            blanks(4) + kBar + "Time" + blanks(3) + kBar + "#" + blanks(9) + kDoubleBar + kCrLf;
  const std::string rule = separator({25, 7, 7, 7, 10}) + kCrLf;
  header += rule;
  auto row = [](const std::string& nameCell, const std::string& on, const std::string& off,
                const std::string& minutes, const std::string& number) {
    return kDoubleBar + nameCell + kBar + " " + on + " " + kBar + " " + off + " " + kBar + "  " +
           minutes + " " + kBar + blanks(7) + " " + number + " " + kDoubleBar + kCrLf;
  };
  const std::string bottom = bottomBorder({25, 7, 7, 7, 10}) + kCrLf;

  std::string t = kFileStart;
  t += header;
  t += row(" Ann Archer" + blanks(14), " 8:05", " 8:35", "0:30", "1");
  t += row(" Bob Brand" + blanks(15), " 9:10", "10:25", "1:15", "2");
  t += rule + row(" Total" + blanks(19), blanks(5), blanks(5), "1:45", "2") + bottom;
  t += " Displayed 2 calls so far, and there's more!  Press [ENTER].  " + kPageEnd;
  t += header;
  t += row(" Cy Cole" + blanks(17), "11:00", "11:04", "0:04", "3");
  t += row(" Dee Dunn" + blanks(16), "12:30", "13:00", "0:30", "4");
  t += rule + row(" Total" + blanks(19), blanks(5), blanks(5), "2:19", "4") + bottom;
  t += " Displayed 4 calls so far, and there's more!  Press [ENTER].  " + kPageEnd;
  t += header;
  t += row(" Eve Estes" + blanks(15), "14:45", "16:05", "1:20", "5");
  t += rule + row(" Total" + blanks(19), blanks(5), blanks(5), "3:39", "5") + bottom;
  t += blanks(7) + "Listing complete, 5 calls total.  Press [ENTER]." + blanks(7) + kCrLf;
  t += kPageEnd;
  return t;
}

// FANCY changes only the ANSI file: the ASCII file is the same page for page.
TEST(GoldenPaging, ThreePagesFancyAndPlain) {
  for (bool fancy : {true, false}) {
    SCOPED_TRACE(fancy ? "FANCY = YES" : "FANCY = NO");
    TempDir dir;
    RunResult run = runScenario(dir, threePageConfig(fancy), &kFiveCallsLog);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
    EXPECT_TRUE(sameBytes(expectedAnsi(fancy), dir.read("mdr.ans")));
    EXPECT_TRUE(sameBytes(expectedAscii(), dir.read("mdr.asc")));
  }
}

}  // namespace
}  // namespace mdr::e2e::golden
