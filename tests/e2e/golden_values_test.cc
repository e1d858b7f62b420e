// Golden bulletins of small boards whose values must come out as the SysOp
// and the board wrote them: paths with blanks, names after extra blanks,
// years of three and four digits, an alias that reads like a level, and
// totals too wide for their columns. Every expected byte is worked out by
// hand. The boards keep the default colours (header and prompt 4E, borders 04); the
// comments track the ANSI rendition as (bright, blink, background, foreground).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "golden_support.h"

namespace mdr::e2e::golden {
namespace {

struct Bulletin {
  std::string ansi;
  std::string ascii;
};

// A row of columns in 07 between borders in 04; each column's text holds its
// one lead and one trail blank. The lead blank takes the column's colour, so
// every column starts with 37 and every border after one goes back to 34.
Bulletin row(const std::vector<std::string>& columns) {
  Bulletin b{kDoubleBar, kDoubleBar};
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string& edge = i + 1 < columns.size() ? kBar : kDoubleBar;
    b.ansi += sgr("37") + columns[i] + sgr("34") + edge;
    b.ascii += columns[i] + edge;
  }
  b.ansi += kCrLf;
  b.ascii += kCrLf;
  return b;
}

// The one page of a board titled "Owl" and "Al", `width` (62 or more) wide,
// whose `body` fills `bodyLines` lines under the top border; the prompt
// counts `calls`, and the ANSI file erases the lines of a `height`-line page
// below it.
Bulletin onePage(int width, std::initializer_list<int> spans, const Bulletin& body, int bodyLines,
                 int calls, int height) {
  const std::string title = "Today's Callers to Owl, SysOp - Al.";  // 35 cells
  const std::string prompt =
      "Listing complete, " + std::to_string(calls) + " calls total.  Press [ENTER].";
  const int titleRoom = width - static_cast<int>(title.size());
  const int promptRoom = width - static_cast<int>(prompt.size());
  Bulletin b;
  std::string& a = b.ansi;
  a = kFileStart + kPageStart;  // (0,0,0,7)
  a += sgr("1;44;36") + " " + sgr("32") + "Morvenna Dialup Register v" + sgr("37") + "2.01";
  a += sgr("36") + blanks(width - 48) + sgr("33") + "Ostrander Vielko" + sgr("36") + " ";
  a += sgr("40") + kCrLf;  // (1,0,0,6)
  a += sgr("44") + blanks(titleRoom / 2) + title + blanks(titleRoom - titleRoom / 2);
  a += sgr("40") + kCrLf;
  a += sgr("0;34") + topBorder(spans) + kCrLf;  // (0,0,0,4)
  a += body.ansi;
  a += bottomBorder(spans) + kCrLf;
  a += sgr("1;44;36") + blanks(promptRoom / 2) + prompt.substr(0, prompt.size() - 8);
  a += sgr("37") + "[ENTER]" + sgr("36") + "." + blanks(promptRoom - promptRoom / 2);
  a += sgr("40") + kCrLf;
  for (int spare = height - (5 + bodyLines); spare > 0; --spare)
    a += spare > 1 ? kEraseLine + kCursorDown : kEraseLine;
  a += kPageEnd + kFinalReset;

  std::string& t = b.ascii;
  t = kFileStart + kFormFeed;
  t += " Morvenna Dialup Register v2.01" + blanks(width - 48) + "Ostrander Vielko " + kCrLf;
  t += blanks(titleRoom / 2) + title + blanks(titleRoom - titleRoom / 2) + kCrLf;
  t += topBorder(spans) + kCrLf;
  t += body.ascii;
  t += bottomBorder(spans) + kCrLf;
  t += blanks(promptRoom / 2) + prompt + blanks(promptRoom - promptRoom / 2) + kCrLf;
  t += kPageEnd;
  return b;
}

void add(Bulletin& body, const Bulletin& more) {
  body.ansi += more.ansi;
  body.ascii += more.ascii;
}

// ---------------------------------------------------------------------------
// The boards of the log readings share one layout: name, alias, level and
// date, W = 1 + 33 + 19 + 8 + 13 = 74.
const std::string kReadingsLayout = "CONFIG = 1|1A30L07 1|1B16L07 1|1I5R07 1|1G10L07";
const std::initializer_list<int> kReadingsSpans = {32, 18, 7, 12};
constexpr int kReadingsWidth = 74;

std::string nameColumn(const std::string& name) {
  return " " + name + blanks(30 - name.size()) + " ";
}
std::string aliasColumn(const std::string& alias) {
  return " " + alias + blanks(16 - alias.size()) + " ";
}
std::string levelColumn(const std::string& level) {
  return " " + blanks(5 - level.size()) + level + " ";
}
const std::string kToday = " 2026-12-22 ";

Bulletin readingsPage(const std::vector<Bulletin>& rows) {
  Bulletin body;
  for (const Bulletin& r : rows) add(body, r);
  return onePage(kReadingsWidth, kReadingsSpans, body, static_cast<int>(rows.size()),
                 static_cast<int>(rows.size()), 24);
}

// Runs a board of that layout on `log`, its configuration ending in `more`
// (keys or blocks), and compares both bulletins with the page of `rows`.
void expectReadings(const std::vector<std::string>& more, const std::vector<std::string>& log,
                    const std::vector<Bulletin>& rows, const RunOptions& options = {}) {
  TempDir dir;
  std::vector<std::string> config = {"LOGNAME = today.log", "BBSNAME = \"Owl\"",
                                     "SYSOPNAME = \"Al\"", kReadingsLayout};
  config.insert(config.end(), more.begin(), more.end());
  RunResult run = runScenario(dir, config, &log, options);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
  Bulletin expected = readingsPage(rows);
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("mdr.asc")));
}

// A log and both bulletins in folders whose names hold blanks, with blanks and
// tabs around the paths.
TEST(GoldenValues, PathsWithBlanks) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("Out Box"));
  dir.write("Node Logs/node 1.log", joinLines(
                                        {
                                            "22-Dec-26 09:15  Ada Quill online at 2400 baud",
                                            "22-Dec-26 09:15  level = 20",
                                            "22-Dec-26 09:16  Alias : Countess",
                                            "22-Dec-26 09:47  User offline (Carrier lost)",
                                        },
                                        "\r\n"));
  const std::vector<std::string> config = {
      "LOGNAME = Node Logs/node 1.log",
      "MDRANSI =  Out Box/today's callers.ans",
      "MDRASCII =\tOut Box/today's callers.asc \t",
      "BBSNAME = \"Owl\"",
      "SYSOPNAME = \"Al\"",
      kReadingsLayout,
  };
  RunResult run = runScenario(dir, config, nullptr);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output,
                       "System Log File    : Node Logs/node 1.log\n"
                       "ANSI Output File   : Out Box/today's callers.ans\n"
                       "ASCII Output File  : Out Box/today's callers.asc\n" +
                           kSuccess))
      << run.output;
  Bulletin expected = readingsPage(
      {row({nameColumn("Ada Quill"), aliasColumn("Countess"), levelColumn("20"), kToday})});
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("Out Box/today's callers.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("Out Box/today's callers.asc")));
}

// Four-digit years, or three blanks after the time, put blanks before the
// name at its usual place: the name starts after them, and $IGNORE knows it.
TEST(GoldenValues, BlanksBeforeTheName) {
  expectReadings(
      {"$IGNORE", "\"Hidden Sysop\""},
      {
          "22-Dec-2026 14:05  Hidden Sysop online at 2400 baud",
          "22-Dec-2026 14:05  level = 200",
          "22-Dec-2026 14:40  User offline",
          "22-Dec-26 15:10   Ada Quill online at 9600 baud",
          "22-Dec-26 15:10   level = 20",
          "22-Dec-26 15:30   User offline",
          "22-Dec-2026 16:00  Gus Hollerith online at 2400 baud",
          "22-Dec-2026 16:00  Alias : Gus",
          "22-Dec-2026 16:20  User offline",
      },
      {
          row({nameColumn("Ada Quill"), aliasColumn(""), levelColumn("20"), kToday}),
          row({nameColumn("Gus Hollerith"), aliasColumn("Gus"), levelColumn("-----"), kToday}),
      });
}

// Today's calls, dated with years since 1900 (126), two digits and four
// digits. 1000 is a four-digit year and 999 the year 2899, neither of them today.
TEST(GoldenValues, YearsOfThreeAndFourDigits) {
  RunOptions options;
  options.fakeTime = "2026-12-22 13:00:00";
  expectReadings(
      {"CALLDATE = YES"},
      {
          "22-Dec-126 09:15 Ada Quill online at 2400 baud",
          "22-Dec-126 09:15 level = 20",
          "22-Dec-126 09:47 User offline",
          "22-Dec-26 10:00  Cyril Marsh online at 14400 baud",
          "22-Dec-26 10:30  User offline",
          "22-Dec-1000 11:00 Old Timer online at 300 baud",
          "22-Dec-1000 11:10 User offline",
          "22-Dec-999 11:30 Far Future online at 300 baud",
          "22-Dec-999 11:40 User offline",
          "22-Dec-2026 12:00 Gwen Hollis online at 9600 baud",
          "22-Dec-2026 12:20 User offline",
      },
      {
          row({nameColumn("Ada Quill"), aliasColumn(""), levelColumn("20"), kToday}),
          row({nameColumn("Cyril Marsh"), aliasColumn(""), levelColumn("-----"), kToday}),
          row({nameColumn("Gwen Hollis"), aliasColumn(""), levelColumn("-----"), kToday}),
      },
      options);
}

// A caller whose alias reads "level = 10" keeps the level the board gave
// them, so SECURITY leaves them out; an alias line sets no level, a level
// line with an alias after it still does.
TEST(GoldenValues, AnAliasCannotSetTheLevel) {
  expectReadings(
      {"SECURITY = 50"},
      {
          "22-Dec-26 09:00  Sneaky Pete online at 2400 baud",
          "22-Dec-26 09:00  level = 100",
          "22-Dec-26 09:01  Alias : level = 10",
          "22-Dec-26 09:30  User offline",
          "22-Dec-26 10:00  Ada Quill online at 2400 baud",
          "22-Dec-26 10:00  level = 20",
          "22-Dec-26 10:01  Alias : Top level = 5",
          "22-Dec-26 10:30  User offline",
          "22-Dec-26 11:00  Gus Hollerith online at 2400 baud",
          "22-Dec-26 11:00  Alias : Gus",
          "22-Dec-26 11:01  level = 30 Alias : Boss",
          "22-Dec-26 11:30  User offline",
      },
      {
          row({nameColumn("Ada Quill"), aliasColumn("Top level = 5"), levelColumn("20"), kToday}),
          row({nameColumn("Gus Hollerith"), aliasColumn("Gus"), levelColumn("30"), kToday}),
      });
}

// ---------------------------------------------------------------------------
// Totals that outgrow their columns. Columns 1|1V2R07 1|1A35L07 1|1H4R0A
// 1|1K2Z0E 1|1L3R07: spans 4, 37, 6, 4, 5, W = 1 + 5 + 38 + 7 + 5 + 6 = 62.
// Four calls of 7:30 with 27 downloads and an upload each: 30:00 hours and
// 108 downloads, each a character too wide, are drawn as stars.
const std::initializer_list<int> kTotalsSpans = {4, 37, 6, 4, 5};

std::vector<std::string> totalsBoardLog() {
  const char* const calls[][4] = {
      // name, logon, logoff date and time
      {"Ada Quill", "00:00", "22-Dec-26 07:30"},
      {"Cyril Marsh", "08:00", "22-Dec-26 15:30"},
      {"Gwen Hollis", "16:00", "22-Dec-26 23:30"},
      {"Gus Hollerith", "23:45", "23-Dec-26 07:15"},  // over midnight
  };
  std::vector<std::string> log;
  for (const auto& call : calls) {
    const std::string at = std::string("22-Dec-26 ") + call[1] + "  ";
    log.push_back(at + call[0] + " online at 9600 baud");
    for (int i = 1; i <= 27; ++i)
      log.push_back(at + "Download-Z C:\\FILES\\PART" + std::to_string(i) + ".ZIP");
    log.push_back(at + "Upload-Z   C:\\UPLOADS\\NEWS.TXT");
    log.push_back(std::string(call[2]) + "  User offline (Carrier lost)");
  }
  return log;
}

// A caller row of that board: H in 0A (1;32), K in 0E (1;36), the rest in 07.
Bulletin totalsBoardRow(const std::string& number, const std::string& name) {
  Bulletin b;
  b.ansi = kDoubleBar + sgr("37") + "  " + number + " " + sgr("34") + kBar + sgr("37") + " " +
           name + blanks(35 - name.size()) + " " + sgr("34") + kBar + sgr("1;32") + " 7:30 " +
           sgr("0;34") + kBar + sgr("1;36") + " 27 " + sgr("0;34") + kBar + sgr("37") + "   1 " +
           sgr("34") + kDoubleBar + kCrLf;
  b.ascii = kDoubleBar + "  " + number + " " + kBar + " " + name + blanks(35 - name.size()) + " " +
            kBar + " 7:30 " + kBar + " 27 " + kBar + "   1 " + kDoubleBar + kCrLf;
  return b;
}

// Runs the totals board with `keys` added, and compares both bulletins with
// its page, whose totals row is `totalsAnsi` in the ANSI file.
void expectTotalsBoard(const std::vector<std::string>& keys, const std::string& totalsAnsi) {
  TempDir dir;
  std::vector<std::string> config = {
      "LOGNAME = today.log",
      "TOTALS = YES",
      "BBSNAME = \"Owl\"",
      "SYSOPNAME = \"Al\"",
      "CONFIG = 1|1V2R07 1|1A35L07 1|1H4R0A 1|1K2Z0E 1|1L3R07",
  };
  config.insert(config.end(), keys.begin(), keys.end());
  config.insert(config.end(), {"$LABEL", "Z = \"Totals\""});
  const std::vector<std::string> log = totalsBoardLog();
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  Bulletin body;
  add(body, totalsBoardRow("1", "Ada Quill"));
  add(body, totalsBoardRow("2", "Cyril Marsh"));
  add(body, totalsBoardRow("3", "Gwen Hollis"));
  add(body, totalsBoardRow("4", "Gus Hollerith"));
  // The rule above the totals, in the rendition the last row left, (0,0,0,4).
  body.ansi += separator(kTotalsSpans) + kCrLf + totalsAnsi;
  body.ascii += separator(kTotalsSpans) + kCrLf;
  body.ascii += kDoubleBar + "  4 " + kBar + " Totals" + blanks(30) + kBar + " **** " + kBar +
                " ** " + kBar + "   4 " + kDoubleBar + kCrLf;
  Bulletin expected = onePage(62, kTotalsSpans, body, 6, 4, 24);
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("mdr.asc")));
}

TEST(GoldenValues, TotalsWiderThanTheirColumnsAreStars) {
  // Each total in its column's colour, the stars too; K is zero-filled, but
  // its stars are not.
  expectTotalsBoard({}, kDoubleBar + sgr("37") + "  4 " + sgr("34") + kBar + sgr("37") + " Totals" +
                            blanks(30) + sgr("34") + kBar + sgr("1;32") + " **** " + sgr("0;34") +
                            kBar + sgr("1;36") + " ** " + sgr("0;34") + kBar + sgr("37") + "   4 " +
                            sgr("34") + kDoubleBar + kCrLf);
}

// With TOTALC the whole totals row, stars and blanks, takes its colour, 1F.
TEST(GoldenValues, StarsTakeTotalColour) {
  const std::string red = sgr("1;41;37");  // from (0,0,0,4) at every column
  expectTotalsBoard({"TOTALC = 1F"},
                    kDoubleBar + red + "  4 " + sgr("0;34") + kBar + red + " Totals" + blanks(30) +
                        sgr("0;34") + kBar + red + " **** " + sgr("0;34") + kBar + red + " ** " +
                        sgr("0;34") + kBar + red + "   4 " + sgr("0;34") + kDoubleBar + kCrLf);
}

// 46 calls of 23:59 are 66194 minutes online: 1103:14, past the 65535 that
// 16 bits hold. Columns 1|1V3R07 1|1A42L07 1|1H7R07: spans 5, 44, 9, W = 62;
// one page of 3 + 46 + 2 + 2 lines, and one erased below it.
TEST(GoldenValues, ALongListingsTotalTimeDoesNotWrap) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log",
      "TOTALS = YES",
      "HEIGHT = 54",
      "BBSNAME = \"Owl\"",
      "SYSOPNAME = \"Al\"",
      "CONFIG = 1|1V3R07 1|1A42L07 1|1H7R07",
      "$LABEL",
      "Z = \"Totals\"",
  };
  std::vector<std::string> log;
  for (int i = 0; i < 46; ++i) {
    log.push_back("22-Dec-26 00:00  Night Owl online at 2400 baud");
    log.push_back("22-Dec-26 23:59  User offline");
  }
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const std::initializer_list<int> spans = {5, 44, 9};
  Bulletin body;
  for (int i = 1; i <= 46; ++i) {
    std::string number = std::to_string(i);
    add(body, row({" " + blanks(3 - number.size()) + number + " ", " Night Owl" + blanks(33) + " ",
                   "   23:59 "}));
  }
  body.ansi += separator(spans) + kCrLf;
  body.ascii += separator(spans) + kCrLf;
  add(body, row({"  46 ", " Totals" + blanks(37), " 1103:14 "}));
  Bulletin expected = onePage(62, spans, body, 48, 46, 54);
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("mdr.asc")));
}

}  // namespace
}  // namespace mdr::e2e::golden
