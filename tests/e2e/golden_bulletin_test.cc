// Golden one-page bulletins: labels and totals, one output switched off, and
// both line-end settings off. Every expected byte is worked out by hand; the
// comments track the ANSI rendition as (bright, blink, background, foreground).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

// ---------------------------------------------------------------------------
// One page with LABELS and TOTALS, default colours (header and footer 4E,
// borders 04, labels 0F). Seven columns, W = 62:
//   1|1A18L1F span 20, 1|1C5R0E 7, 1|1H6R0A 8, 1|1K3Z07 5, 1|1T3R07 5,
//   1|1W2Z07 4, 1|1V3R0B 5  ->  1 + 21 + 8 + 9 + 6 + 6 + 5 + 6 = 62.
// HEIGHT 14, header 3 lines + labels 2 = 5, so 9 lines are left: three calls
// leave 6, the totals take 2 and the footer 2; the 2 lines below are erased.

std::vector<std::string> labelsTotalsConfig(const std::string& ansiPath,
                                            const std::string& asciiPath) {
  return {
      "# one page, labels and totals",
      "LOGNAME = today.log",
      "MDRANSI = " + ansiPath,
      "MDRASCII = " + asciiPath,
      "CALLDATE = NO",
      "HEIGHT = 14",
      "LABELS = YES",
      "TOTALS = YES",
      "BBSNAME = \"The Night Owl\"",
      "SYSOPNAME = \"@1FAda\"",
      "CONFIG = 1|1A18L1F 1|1C5R0E 1|1H6R0A 1|1K3Z07 1|1T3R07 1|1W2Z07 1|1V3R0B",
      "$LABEL",
      "A = \"Caller\"",
      "C = \"Logon time\"",
      "H = \"@0AOnline\"",
      "K = \"DL\"",
      "W = \"Node\"",
      "V = \"#\"",
      "Z = \"Totals\"",
  };
}

const std::vector<std::string> kThreeCallsLog = {
    "22-Dec-26 09:15  Ada Quill online at 2400 baud",
    "22-Dec-26 09:15  level = 20",
    "22-Dec-26 09:20  Message entered on board 3",
    "22-Dec-26 09:30  Message entered on board 1",
    "22-Dec-26 09:40  Download-Z C:\\FILES\\GAMES\\BLOCKS.ZIP",
    "22-Dec-26 09:47  User offline (Carrier lost)",
    "22-Dec-26 13:02  Cyril Marsh online at 14400 baud",
    "22-Dec-26 13:02  level = 30",
    "22-Dec-26 15:10  User offline (Carrier lost)",
    "22-Dec-26 21:30  Gwen Hollis online at 9600 baud",
    "22-Dec-26 21:31  Message entered on board 2",
    "22-Dec-26 21:33  Download-Z C:\\FILES\\TIDES.ZIP",
    "22-Dec-26 21:35  Download-Z C:\\FILES\\MAPS.ZIP",
    "22-Dec-26 21:41  User offline (Calls exhausted)",
};

std::string labelsTotalsAnsi() {
  std::string a = kFileStart + kPageStart;  // rendition (0,0,0,7)
  // Credit line, W >= 50: blank, long credit (text 4A, "2.01" 4F), W - 48 = 14
  // blanks, author credit (4B), blank.
  a += sgr("1;44;36") + " ";  // -> (1,0,4,6)
  a += sgr("32") + "Morvenna Dialup Register v" + sgr("37") + "2.01";
  a += sgr("36") + blanks(14);
  a += sgr("33") + "Ostrander Vielko";
  a += sgr("36") + " ";
  a += sgr("40") + kCrLf;  // black background before the line end -> (1,0,0,6)
  // Title, t = 30 + 13 + 3 = 46, p = 16: 8 blanks each side. The SysOp's name
  // carries its own colour 1F, the full stop is back in 4E.
  a += sgr("44") + blanks(8);
  a += "Today's Callers to The Night Owl, SysOp - ";
  a += sgr("41;37") + "Ada";
  a += sgr("44;36") + "." + blanks(8);
  a += sgr("40") + kCrLf;  // (1,0,0,6)
  // Top border in 04: bright has to go, so a reset first.
  a += sgr("0;34") + topBorder({20, 7, 8, 5, 5, 4, 5}) + kCrLf;  // (0,0,0,4)
  // Labels row: labels in 0F (H's label keeps its own 0A), cut or padded to
  // each span; T has no label, so its span is blanks.
  a += kDoubleBar;
  a += sgr("1;37") + "Caller" + blanks(14);
  a += sgr("0;34") + kBar + sgr("1;37") + "Logon t";
  a += sgr("0;34") + kBar + sgr("1;32") + "Online" + sgr("37") + blanks(2);
  a += sgr("0;34") + kBar + sgr("1;37") + "DL" + blanks(3);
  a += sgr("0;34") + kBar + sgr("1;37") + blanks(5);
  a += sgr("0;34") + kBar + sgr("1;37") + "Node";
  a += sgr("0;34") + kBar + sgr("1;37") + "#" + blanks(4);
  a += sgr("0;34") + kDoubleBar + kCrLf;  // (0,0,0,4)
  // Separator under the labels, all in 04.
  a += separator({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  // Row 1: 32 minutes, one download (zero-filled), two messages, node 1.
  a += kDoubleBar + sgr("1;41;37") + " Ada Quill" + blanks(9) + " ";
  a += sgr("0;34") + kBar + sgr("1;36") + "  9:15 ";
  a += sgr("0;34") + kBar + sgr("1;32") + "   0:32 ";
  a += sgr("0;34") + kBar + sgr("37") + " 001 ";
  a += sgr("34") + kBar + sgr("37") + "   2 ";
  a += sgr("34") + kBar + sgr("37") + " 01 ";
  a += sgr("34") + kBar + sgr("1;33") + "   1 ";
  a += sgr("0;34") + kDoubleBar + kCrLf;
  // Row 2: 13:02 to 15:10 is 2:08; no downloads shows 000.
  a += kDoubleBar + sgr("1;41;37") + " Cyril Marsh" + blanks(7) + " ";
  a += sgr("0;34") + kBar + sgr("1;36") + " 13:02 ";
  a += sgr("0;34") + kBar + sgr("1;32") + "   2:08 ";
  a += sgr("0;34") + kBar + sgr("37") + " 000 ";
  a += sgr("34") + kBar + sgr("37") + "   0 ";
  a += sgr("34") + kBar + sgr("37") + " 01 ";
  a += sgr("34") + kBar + sgr("1;33") + "   2 ";
  a += sgr("0;34") + kDoubleBar + kCrLf;
  // Row 3.
  a += kDoubleBar + sgr("1;41;37") + " Gwen Hollis" + blanks(7) + " ";
  a += sgr("0;34") + kBar + sgr("1;36") + " 21:30 ";
  a += sgr("0;34") + kBar + sgr("1;32") + "   0:11 ";
  a += sgr("0;34") + kBar + sgr("37") + " 002 ";
  a += sgr("34") + kBar + sgr("37") + "   1 ";
  a += sgr("34") + kBar + sgr("37") + " 01 ";
  a += sgr("34") + kBar + sgr("1;33") + "   3 ";
  a += sgr("0;34") + kDoubleBar + kCrLf;  // (0,0,0,4)
  // Closing page: separator and totals. A shows the Z label; C has no total;
  // 32 + 128 + 11 = 171 minutes is 2:51; W's empty total is blanks although
  // the column is zero-filled.
  a += separator({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  a += kDoubleBar + sgr("1;41;37") + " Totals" + blanks(12) + " ";
  a += sgr("0;34") + kBar + sgr("1;36") + blanks(7);
  a += sgr("0;34") + kBar + sgr("1;32") + "   2:51 ";
  a += sgr("0;34") + kBar + sgr("37") + " 003 ";
  a += sgr("34") + kBar + sgr("37") + "   3 ";
  a += sgr("34") + kBar + sgr("37") + blanks(4);
  a += sgr("34") + kBar + sgr("1;33") + "   3 ";
  a += sgr("0;34") + kDoubleBar + kCrLf;
  a += bottomBorder({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  // Final prompt, 48 cells, d = 14: 7 blanks in 4E, the prompt with [ENTER]
  // in 4F, 7 blanks in the prompt's last rendition.
  a += sgr("1;44;36") + blanks(7) + "Listing complete, 3 calls total.  Press ";
  a += sgr("37") + "[ENTER]" + sgr("36") + "." + blanks(7);
  a += sgr("40") + kCrLf;
  // FANCY is on: the two lines below the footer are erased.
  a += kEraseLine + kCursorDown + kEraseLine;
  a += kPageEnd + kFinalReset;
  return a;
}

std::string labelsTotalsAscii() {
  std::string t = kFileStart + kFormFeed;
  t += " Morvenna Dialup Register v2.01" + blanks(14) + "Ostrander Vielko " + kCrLf;
  t += blanks(8) + "Today's Callers to The Night Owl, SysOp - Ada." + blanks(8) + kCrLf;
  t += topBorder({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  t += kDoubleBar + "Caller" + blanks(14) + kBar + "Logon t" + kBar + "Online  " + kBar + "DL   " +
       kBar + blanks(5) + kBar + "Node" + kBar + "#    " + kDoubleBar + kCrLf;
  t += separator({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  t += kDoubleBar + " Ada Quill" + blanks(10) + kBar + "  9:15 " + kBar + "   0:32 " + kBar +
       " 001 " + kBar + "   2 " + kBar + " 01 " + kBar + "   1 " + kDoubleBar + kCrLf;
  t += kDoubleBar + " Cyril Marsh" + blanks(8) + kBar + " 13:02 " + kBar + "   2:08 " + kBar +
       " 000 " + kBar + "   0 " + kBar + " 01 " + kBar + "   2 " + kDoubleBar + kCrLf;
  t += kDoubleBar + " Gwen Hollis" + blanks(8) + kBar + " 21:30 " + kBar + "   0:11 " + kBar +
       " 002 " + kBar + "   1 " + kBar + " 01 " + kBar + "   3 " + kDoubleBar + kCrLf;
  t += separator({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  t += kDoubleBar + " Totals" + blanks(13) + kBar + blanks(7) + kBar + "   2:51 " + kBar + " 003 " +
       kBar + "   3 " + kBar + blanks(4) + kBar + "   3 " + kDoubleBar + kCrLf;
  t += bottomBorder({20, 7, 8, 5, 5, 4, 5}) + kCrLf;
  t += blanks(7) + "Listing complete, 3 calls total.  Press [ENTER]." + blanks(7) + kCrLf;
  t += kPageEnd;
  return t;
}

TEST(GoldenBulletin, OnePageWithLabelsAndTotals) {
  TempDir dir;
  RunResult run = runScenario(dir, labelsTotalsConfig("mdr.ans", "mdr.asc"), &kThreeCallsLog);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
  EXPECT_TRUE(sameBytes(labelsTotalsAnsi(), dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(labelsTotalsAscii(), dir.read("mdr.asc")));
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"mdr-201.cnf", "mdr.ans", "mdr.asc", "today.log"}));
}

// With one output switched off the other file is exactly what it is with both
// on, and the switched-off file is never created.
struct OneOutputCase {
  const char* name;
  const char* ansiValue;
  const char* asciiValue;
  const char* writtenFile;
  const char* outputLine;  // the only "Output File" line on standard output
};

class GoldenOneOutput : public ::testing::TestWithParam<OneOutputCase> {};

TEST_P(GoldenOneOutput, OtherFileIsUnchanged) {
  const OneOutputCase& c = GetParam();
  TempDir dir;
  RunResult run = runScenario(dir, labelsTotalsConfig(c.ansiValue, c.asciiValue), &kThreeCallsLog);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, std::string(c.outputLine) + kSuccess)) << run.output;
  EXPECT_EQ(run.output.find("Output File"), run.output.rfind("Output File")) << run.output;
  const bool ansiWritten = std::string(c.writtenFile) == "mdr.ans";
  EXPECT_TRUE(
      sameBytes(ansiWritten ? labelsTotalsAnsi() : labelsTotalsAscii(), dir.read(c.writtenFile)));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"mdr-201.cnf", c.writtenFile, "today.log"}));
}

INSTANTIATE_TEST_SUITE_P(NoneSwitch, GoldenOneOutput,
                         ::testing::Values(OneOutputCase{"AnsiNone", "NONE", "mdr.asc", "mdr.asc",
                                                         "ASCII Output File  : mdr.asc\n"},
                                           // NONE is recognised in any letter case.
                                           OneOutputCase{"AsciiNone", "mdr.ans", "None", "mdr.ans",
                                                         "ANSI Output File   : mdr.ans\n"}),
                         [](const ::testing::TestParamInfo<OneOutputCase>& info) {
                           return info.param.name;
                         });

// ---------------------------------------------------------------------------
// ANSICR and ASCIICR off: no line ends at all, so the background is never put
// back to black between lines. W = 1 + 17 + 8 + 14 = 40 (two credit lines),
// HEIGHT 10: header 3, two rows, footer 2, so 3 lines are erased after the
// prompt. The outcome column has colour 00 and draws in the rendition it finds.

TEST(GoldenBulletin, LineEndsOff) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "HEIGHT = 10",
      "ANSICR = NO",
      "ASCIICR = NO",
      "CONFIG = 1|1A14L1F 1|1C5R0E 1|1U11C00",
      "$EVENT",
      "G = \"Dropped\"",
      "I = \"@0CIdle\"",
  };
  const std::vector<std::string> log = {
      "22-Dec-26 10:00  Ada Quill online at 2400 baud",
      "22-Dec-26 10:20  User offline (Carrier lost)",
      "22-Dec-26 11:30  Tom Reddy online at 9600 baud",
      "22-Dec-26 11:58  User offline (Inactivity timeout)",
  };
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;

  std::string a = kFileStart + kPageStart;  // (0,0,0,7)
  // Credit lines for 30 <= W < 48: the long credit centred in 40 (5 + 30 + 5),
  // then the author credit (12 + 16 + 12). No line end, so the background stays
  // blue into the second line and needs no new escape there.
  a += sgr("1;44;36") + blanks(5);  // (1,0,4,6)
  a += sgr("32") + "Morvenna Dialup Register v" + sgr("37") + "2.01";
  a += sgr("36") + blanks(5);
  a += blanks(12) + sgr("33") + "Ostrander Vielko" + sgr("36") + blanks(12);  // (1,0,4,6)
  // Top border: reset (bright off) then blue; the reset also brings black.
  a += sgr("0;34") + topBorder({16, 7, 13});  // (0,0,0,4)
  // Row 1: "Dropped" (no colour of its own) in a 00 column: centred in 11 with
  // two blanks before it, all in the current rendition.
  a += kDoubleBar + sgr("1;41;37") + " Ada Quill" + blanks(5) + " ";
  a += sgr("0;34") + kBar + sgr("1;36") + " 10:00 ";
  a += sgr("0;34") + kBar + "   Dropped   " + kDoubleBar;  // (0,0,0,4)
  // Row 2: "Idle" is 0C; only bright differs from the border's rendition.
  a += kDoubleBar + sgr("1;41;37") + " Tom Reddy" + blanks(5) + " ";
  a += sgr("0;34") + kBar + sgr("1;36") + " 11:30 ";
  a += sgr("0;34") + kBar + blanks(4) + sgr("1") + "Idle" + blanks(5);  // (1,0,0,4)
  a += sgr("0;34") + kDoubleBar;                                        // (0,0,0,4)
  a += bottomBorder({16, 7, 13});
  // Prompt "Hit [ENTER]." counts 13 with ANSICR off: d = 27, 13 + 14 blanks.
  a += sgr("1;44;36") + blanks(13) + "Hit " + sgr("37") + "[ENTER]" + sgr("36") + "." + blanks(14);
  // Erase below the footer: a blank first (no line end), then black, then
  // 5 - 3 = 2 erase-and-down and one erase.
  a += " " + sgr("40") + kEraseLine + kCursorDown + kEraseLine + kCursorDown + kEraseLine;
  a += kPageEnd + kFinalReset;
  EXPECT_TRUE(sameBytes(a, dir.read("mdr.ans")));

  std::string t = kFileStart + kFormFeed;
  t += blanks(5) + "Morvenna Dialup Register v2.01" + blanks(5);
  t += blanks(12) + "Ostrander Vielko" + blanks(12);
  t += topBorder({16, 7, 13});
  t += kDoubleBar + " Ada Quill" + blanks(6) + kBar + " 10:00 " + kBar + "   Dropped   " +
       kDoubleBar;
  t += kDoubleBar + " Tom Reddy" + blanks(6) + kBar + " 11:30 " + kBar + "    Idle     " +
       kDoubleBar;
  t += bottomBorder({16, 7, 13});
  // The prompt line is W - 1 = 39 wide here too: the width counts ANSICR.
  t += blanks(13) + "Hit [ENTER]." + blanks(14);
  t += kPageEnd;
  EXPECT_TRUE(sameBytes(t, dir.read("mdr.asc")));
}

}  // namespace
}  // namespace mdr::e2e::golden
