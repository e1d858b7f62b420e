// Golden bulletins of small boards whose values must be read as the SysOp
// and the board wrote them. Every expected byte is worked out by hand. The
// boards keep the default colours (header and prompt 4E, borders 04); the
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
  a = kFileStart + kClearScreen;  // (0,0,0,7)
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
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log", "BBSNAME = \"Owl\"", "SYSOPNAME = \"Al\"",
      kReadingsLayout,       "$IGNORE",           "\"Hidden Sysop\"",
  };
  const std::vector<std::string> log = {
      "22-Dec-2026 14:05  Hidden Sysop online at 2400 baud",
      "22-Dec-2026 14:05  level = 200",
      "22-Dec-2026 14:40  User offline",
      "22-Dec-26 15:10   Ada Quill online at 9600 baud",
      "22-Dec-26 15:10   level = 20",
      "22-Dec-26 15:30   User offline",
      "22-Dec-2026 16:00  Gus Hollerith online at 2400 baud",
      "22-Dec-2026 16:00  Alias : Gus",
      "22-Dec-2026 16:20  User offline",
  };
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
  Bulletin expected = readingsPage({
      row({nameColumn("Ada Quill"), aliasColumn(""), levelColumn("20"), kToday}),
      row({nameColumn("Gus Hollerith"), aliasColumn("Gus"), levelColumn("-----"), kToday}),
  });
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("mdr.asc")));
}

// Today's calls, dated with years since 1900 (126), two digits and four
// digits. 1000 is a four-digit year and 999 the year 2899, neither of them today.
TEST(GoldenValues, YearsOfThreeAndFourDigits) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log", "CALLDATE = YES", "BBSNAME = \"Owl\"",
      "SYSOPNAME = \"Al\"",  kReadingsLayout,
  };
  const std::vector<std::string> log = {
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
  };
  RunOptions options;
  options.fakeTime = "2026-12-22 13:00:00";
  RunResult run = runScenario(dir, config, &log, options);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
  Bulletin expected = readingsPage({
      row({nameColumn("Ada Quill"), aliasColumn(""), levelColumn("20"), kToday}),
      row({nameColumn("Cyril Marsh"), aliasColumn(""), levelColumn("-----"), kToday}),
      row({nameColumn("Gwen Hollis"), aliasColumn(""), levelColumn("-----"), kToday}),
  });
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("mdr.asc")));
}

// A caller whose alias reads "level = 10" keeps the level the board gave
// them, so SECURITY leaves them out; an alias line sets no level, a level
// line with an alias after it still does.
TEST(GoldenValues, AnAliasCannotSetTheLevel) {
  TempDir dir;
  const std::vector<std::string> config = {
      "LOGNAME = today.log", "SECURITY = 50", "BBSNAME = \"Owl\"",
      "SYSOPNAME = \"Al\"",  kReadingsLayout,
  };
  const std::vector<std::string> log = {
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
  };
  RunResult run = runScenario(dir, config, &log);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(endsWith(run.output, kBothFilesWritten + kSuccess)) << run.output;
  Bulletin expected = readingsPage({
      row({nameColumn("Ada Quill"), aliasColumn("Top level = 5"), levelColumn("20"), kToday}),
      row({nameColumn("Gus Hollerith"), aliasColumn("Gus"), levelColumn("30"), kToday}),
  });
  EXPECT_TRUE(sameBytes(expected.ansi, dir.read("mdr.ans")));
  EXPECT_TRUE(sameBytes(expected.ascii, dir.read("mdr.asc")));
}

}  // namespace
}  // namespace mdr::e2e::golden
