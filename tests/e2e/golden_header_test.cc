// Golden page headers: the credit line layouts at the widths where they change,
// the title line, and a title too wide for the table. The table cases use the
// empty bulletin (an empty log), whose page has no borders, so only the header,
// the "No Callers Found!" line and the prompt change with the width. Header and
// footer keep the default colour 4E: credits 4A, "2.01" 4F, author 4B. Comments
// track the ANSI rendition as (bright, blink, background, foreground).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

struct HeaderCase {
  std::string name;
  std::string layout;  // CONFIG: one column, W = its width + 2
  std::string bbsName;
  std::string sysopName;
  std::string height;
  std::string ansi;
  std::string ascii;
};

const std::string kLong = "Morvenna Dialup Register v";  // the long credit before "2.01"
const std::string kAuthor = "Ostrander Vielko";
const std::string kNoCallers = "No Callers Found!";

// "Hit [ENTER]." after d / 2 blanks in 4E and before the rest in the prompt's
// last rendition; drawn from (1,0,0,7), the rendition the "No Callers" line leaves.
std::string hitEnterAnsi(size_t before, size_t after) {
  return sgr("44;36") + blanks(before) + "Hit " + sgr("37") + "[ENTER]" + sgr("36") + "." +
         blanks(after) + sgr("40") + kCrLf + kPageEnd + kFinalReset;
}
std::string hitEnterAscii(size_t before, size_t after) {
  return blanks(before) + "Hit [ENTER]." + blanks(after) + kCrLf + kPageEnd;
}

std::vector<HeaderCase> headerCases() {
  std::vector<HeaderCase> cases;
  const std::string title = "Today's Callers to Owl, SysOp - Al.";  // t = 30 + 3 + 2 = 35
  {
    // W = 29: short credit centred (10 + 9 + 10), author centred (6 + 16 + 7).
    HeaderCase c{"Width29", "A27L07", "Owl", "Al", "24", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;36") + blanks(10) + sgr("32") + "MDR v" + sgr("37") + "2.01" + sgr("36") +
              blanks(10) + sgr("40") + kCrLf;
    c.ansi +=
        sgr("44") + blanks(6) + sgr("33") + kAuthor + sgr("36") + blanks(7) + sgr("40") + kCrLf;
    // W - 17 = 12: 6 and 6. The prompt: d = 17, 8 and 9.
    c.ansi += sgr("37") + blanks(6) + kNoCallers + blanks(6) + kCrLf + hitEnterAnsi(8, 9);
    c.ascii = kFileStart + kFormFeed + blanks(10) + "MDR v2.01" + blanks(10) + kCrLf + blanks(6) +
              kAuthor + blanks(7) + kCrLf + blanks(6) + kNoCallers + blanks(6) + kCrLf +
              hitEnterAscii(8, 9);
    cases.push_back(c);
  }
  {
    // W = 30: the long credit fills the line, so no blanks at all around it and
    // the line ends in the digits' rendition (1,0,4,7).
    HeaderCase c{"Width30", "A28L07", "Owl", "Al", "24", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;32") + kLong + sgr("37") + "2.01" + sgr("40") + kCrLf;  // (1,0,0,7)
    c.ansi +=
        sgr("44;36") + blanks(7) + sgr("33") + kAuthor + sgr("36") + blanks(7) + sgr("40") + kCrLf;
    // W - 17 = 13: 6 and 7. The prompt: d = 18, 9 and 9.
    c.ansi += sgr("37") + blanks(6) + kNoCallers + blanks(7) + kCrLf + hitEnterAnsi(9, 9);
    c.ascii = kFileStart + kFormFeed + kLong + "2.01" + kCrLf + blanks(7) + kAuthor + blanks(7) +
              kCrLf + blanks(6) + kNoCallers + blanks(7) + kCrLf + hitEnterAscii(9, 9);
    cases.push_back(c);
  }
  {
    // W = 47: still two lines, long credit 8 + 30 + 9, author 15 + 16 + 16.
    HeaderCase c{"Width47", "A45L07", "Owl", "Al", "24", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;36") + blanks(8) + sgr("32") + kLong + sgr("37") + "2.01" + sgr("36") +
              blanks(9) + sgr("40") + kCrLf;
    c.ansi +=
        sgr("44") + blanks(15) + sgr("33") + kAuthor + sgr("36") + blanks(16) + sgr("40") + kCrLf;
    // W - 17 = 30: 15 and 15. The prompt: d = 35, 17 and 18.
    c.ansi += sgr("37") + blanks(15) + kNoCallers + blanks(15) + kCrLf + hitEnterAnsi(17, 18);
    c.ascii = kFileStart + kFormFeed + blanks(8) + kLong + "2.01" + blanks(9) + kCrLf + blanks(15) +
              kAuthor + blanks(16) + kCrLf + blanks(15) + kNoCallers + blanks(15) + kCrLf +
              hitEnterAscii(17, 18);
    cases.push_back(c);
  }
  {
    // W = 48: one line, credit, 2 blanks, author, no blank at either end; it
    // ends in the author's rendition (1,0,0,3). Title p = 13: 6 and 7.
    HeaderCase c{"Width48", "A46L07", "Owl", "Al", "24", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;32") + kLong + sgr("37") + "2.01" + sgr("36") + blanks(2) + sgr("33") +
              kAuthor + sgr("40") + kCrLf;
    c.ansi += sgr("44;36") + blanks(6) + title + blanks(7) + sgr("40") + kCrLf;
    // W - 17 = 31: 15 and 16. The prompt: d = 36, 18 and 18.
    c.ansi += sgr("37") + blanks(15) + kNoCallers + blanks(16) + kCrLf + hitEnterAnsi(18, 18);
    c.ascii = kFileStart + kFormFeed + kLong + "2.01" + blanks(2) + kAuthor + kCrLf + blanks(6) +
              title + blanks(7) + kCrLf + blanks(15) + kNoCallers + blanks(16) + kCrLf +
              hitEnterAscii(18, 18);
    cases.push_back(c);
  }
  {
    // W = 49: 3 blanks between the credits. Title p = 14: 7 and 7.
    HeaderCase c{"Width49", "A47L07", "Owl", "Al", "24", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;32") + kLong + sgr("37") + "2.01" + sgr("36") + blanks(3) + sgr("33") +
              kAuthor + sgr("40") + kCrLf;
    c.ansi += sgr("44;36") + blanks(7) + title + blanks(7) + sgr("40") + kCrLf;
    // W - 17 = 32: 16 and 16. The prompt: d = 37, 18 and 19.
    c.ansi += sgr("37") + blanks(16) + kNoCallers + blanks(16) + kCrLf + hitEnterAnsi(18, 19);
    c.ascii = kFileStart + kFormFeed + kLong + "2.01" + blanks(3) + kAuthor + kCrLf + blanks(7) +
              title + blanks(7) + kCrLf + blanks(16) + kNoCallers + blanks(16) + kCrLf +
              hitEnterAscii(18, 19);
    cases.push_back(c);
  }
  {
    // W = 50: a blank, the credit, W - 48 = 2 blanks, the author, a blank.
    // Title p = 15: 7 and 8.
    HeaderCase c{"Width50", "A48L07", "Owl", "Al", "24", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;36") + " " + sgr("32") + kLong + sgr("37") + "2.01" + sgr("36") +
              blanks(2) + sgr("33") + kAuthor + sgr("36") + " " + sgr("40") + kCrLf;
    c.ansi += sgr("44") + blanks(7) + title + blanks(8) + sgr("40") + kCrLf;
    // W - 17 = 33: 16 and 17. The prompt: d = 38, 19 and 19.
    c.ansi += sgr("37") + blanks(16) + kNoCallers + blanks(17) + kCrLf + hitEnterAnsi(19, 19);
    c.ascii = kFileStart + kFormFeed + " " + kLong + "2.01" + blanks(2) + kAuthor + " " + kCrLf +
              blanks(7) + title + blanks(8) + kCrLf + blanks(16) + kNoCallers + blanks(17) + kCrLf +
              hitEnterAscii(19, 19);
    cases.push_back(c);
  }
  {
    // W = 48 with names of 10 cells each: t = 50 > 48, so no title line. The
    // header is then 2 lines, which HEIGHT 5 allows (3 lines left).
    HeaderCase c{"Width48TitleTooWide", "A46L07", "Lighthouse", "Ned Nimble", "5", "", ""};
    c.ansi = kFileStart + kPageStart;
    c.ansi += sgr("1;44;32") + kLong + sgr("37") + "2.01" + sgr("36") + blanks(2) + sgr("33") +
              kAuthor + sgr("40") + kCrLf;  // (1,0,0,3)
    c.ansi += sgr("37") + blanks(15) + kNoCallers + blanks(16) + kCrLf + hitEnterAnsi(18, 18);
    c.ascii = kFileStart + kFormFeed + kLong + "2.01" + blanks(2) + kAuthor + kCrLf + blanks(15) +
              kNoCallers + blanks(16) + kCrLf + hitEnterAscii(18, 18);
    cases.push_back(c);
  }
  return cases;
}

class GoldenHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(GoldenHeader, EmptyBulletin) {
  const HeaderCase& c = GetParam();
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "HEIGHT = " + c.height,
      "BBSNAME = \"" + c.bbsName + "\"",
      "SYSOPNAME = \"" + c.sysopName + "\"",
      "CONFIG = " + c.layout,
  };
  const std::vector<std::string> emptyLog;
  RunResult run = runScenario(dir, config, &emptyLog);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
  EXPECT_TRUE(sameBytes(c.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(c.ascii, dir.read("mdr.asc")));
}

INSTANTIATE_TEST_SUITE_P(CreditLayouts, GoldenHeader, ::testing::ValuesIn(headerCases()),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                           return info.param.name;
                         });

// ---------------------------------------------------------------------------
// The title that does not fit, on a bulletin of two full pages with FANCY on:
// HEIGHT 5, header 2 lines, one call a page. The second page starts on screen
// line 3 (no title line), and as the last call fills it there is no closing
// page. Columns 1|1A31L1F span 33, 1|1C5R0E 7, 1|1V2R0B 4: W = 48.

TEST(GoldenHeaderPaging, TitleTooWideMovesRowsUp) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "HEIGHT = 5",
      "BBSNAME = \"Lighthouse\"",
      "SYSOPNAME = \"Ned Nimble\"",
      "CONFIG = 1|1A31L1F 1|1C5R0E 1|1V2R0B",
  };
  const std::vector<std::string> log = {
      "22-Dec-26 09:15  Ada Quill online at 2400 baud",
      "22-Dec-26 09:45  User offline (Carrier lost)",
      "22-Dec-26 10:40  Bea Moss online at 2400 baud",
      "22-Dec-26 11:00  User offline (Carrier lost)",
  };
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;

  const std::string credit = kLong + "2.01" + blanks(2) + kAuthor;
  // W < 62: "Hit [ENTER]." for the intermediate and the final footer alike;
  // d = 36, 18 blanks each side, no line end on a full page.
  const std::string promptAnsi = sgr("1;44;36") + blanks(18) + "Hit " + sgr("37") + "[ENTER]" +
                                 sgr("36") + "." + blanks(18);  // (1,0,4,6)
  std::string a = kFileStart + kPageStart;
  a += sgr("1;44;32") + kLong + sgr("37") + "2.01" + sgr("36") + blanks(2) + sgr("33") + kAuthor +
       sgr("40") + kCrLf;                            // (1,0,0,3)
  a += sgr("0;34") + topBorder({33, 7, 4}) + kCrLf;  // (0,0,0,4)
  a += kDoubleBar + sgr("1;41;37") + " Ada Quill" + blanks(22) + " " + sgr("0;34") + kBar +
       sgr("1;36") + "  9:15 " + sgr("0;34") + kBar + sgr("1;33") + "  1 " + sgr("0;34") +
       kDoubleBar + kCrLf;
  a += bottomBorder({33, 7, 4}) + kCrLf;
  a += promptAnsi + kPageEnd;
  // Page 2: line 3 + 0 (no title) + 0 (no labels). The edge leaves the prompt's
  // bright blue background with a reset.
  a += cursorToLine(3);
  a += sgr("0;34") + kDoubleBar + sgr("1;41;37") + " Bea Moss" + blanks(23) + " " + sgr("0;34") +
       kBar + sgr("1;36") + " 10:40 " + sgr("0;34") + kBar + sgr("1;33") + "  2 " + sgr("0;34") +
       kDoubleBar + kCrLf;
  a += kCursorDown;  // the bottom border is already on the screen
  a += promptAnsi + kPageEnd + kFinalReset;
  EXPECT_TRUE(sameBytes(a, dir.read("mdr.ans")));

  const std::string promptAscii = blanks(18) + "Hit [ENTER]." + blanks(18);
  std::string t = kFileStart;
  t += kFormFeed + credit + kCrLf + topBorder({33, 7, 4}) + kCrLf;
  t += kDoubleBar + " Ada Quill" + blanks(23) + kBar + "  9:15 " + kBar + "  1 " + kDoubleBar +
       kCrLf;
  t += bottomBorder({33, 7, 4}) + kCrLf + promptAscii + kPageEnd;
  t += kFormFeed + credit + kCrLf + topBorder({33, 7, 4}) + kCrLf;
  t +=
      kDoubleBar + " Bea Moss" + blanks(24) + kBar + " 10:40 " + kBar + "  2 " + kDoubleBar + kCrLf;
  t += bottomBorder({33, 7, 4}) + kCrLf + promptAscii + kPageEnd;
  EXPECT_TRUE(sameBytes(t, dir.read("mdr.asc")));
}

}  // namespace
}  // namespace mdr::e2e::golden
