/*
 * Runs LogParser over short logs held in strings and compares the records it fills with the fields
 * expected. Most tests go through callsOf, which builds a parser and reads calls until readCall
 * returns false, or through oneCall, which puts body lines between a fixed header and a fixed
 * logoff. One record is handed to the parser for all the calls of a log, so what a call does not
 * set can show the call before it, and some tests check just that. The later tests compare the
 * quick scans with the full ones, log what an observer is told, and call the text helpers
 * directly.
 */
#include "log/log_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "common/bytes.h"
#include "common/settings.h"
#include "unit_support.h"

namespace mdr {
namespace {

// What a test may vary. The rating is filled in here because ParserOptions leaves it empty, while
// the parser needs a permutation of A..M.
struct LogOptions {
  bool ignoreQwk = false;
  std::string rating = kDefaultRating;
  // Pairs of letter and search text. The letter must be 'a' to 'z' in lower case: callsOf
  // subtracts 'a' to index an array of 26, so 'z' lands in slot 25.
  std::vector<std::pair<char, std::string>> custom;
};

// Every call that the parser reads from `log`, in order, in one slot.
std::vector<CallerRecord> callsOf(const std::string& log, const LogOptions& options = {}) {
  ParserOptions parserOptions;
  parserOptions.ignoreQwk = options.ignoreQwk;
  parserOptions.rating = options.rating;
  // With no texts the optional stays empty, which is how ParserOptions says that there is no
  // $CUSTOM block; an array of empty entries would say something else.
  if (!options.custom.empty()) {
    parserOptions.customSearches.emplace();
    for (const auto& [letter, text] : options.custom)
      (*parserOptions.customSearches)[static_cast<size_t>(letter - 'a')] = text;
  }
  LogParser parser(parserOptions);
  testing::TextReader file(log);
  std::vector<CallerRecord> calls;
  // Declared outside the loop on purpose: YearsAndMonths, HeadersWithoutADate and EndOfLogRules
  // expect values left over from the previous call. push_back stores a copy, so later reads do not
  // alter the calls already collected.
  CallerRecord slot = startOfRunRecord(1);
  while (parser.readCall(file.reader(), slot)) calls.push_back(slot);
  return calls;
}

// The two blanks after the time put the name at column 17, counted from 0, where the parser starts
// reading it (9 for the date, 1 blank, 5 for the time, 2 blanks).
constexpr const char* kHeader = "22-Dec-26 14:05  Ada Lovelace online at 2400 baud\r\n";
// "Carrier lost" stands for outcome G, so a oneCall test sees G unless a line in its body gives a
// stronger letter.
constexpr const char* kLogoff = "22-Dec-26 14:31  User offline (Carrier lost)\r\n";

// The body must not end the call itself if the fixed logoff is to count: once a call has ended,
// the remaining lines are only searched for the next header.
CallerRecord oneCall(const std::string& body, const LogOptions& options = {}) {
  auto calls = callsOf(kHeader + body + kLogoff, options);
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void. The next line therefore has to handle an empty vector, on which front() would be
  // undefined.
  EXPECT_EQ(calls.size(), 1u);
  return calls.empty() ? CallerRecord{} : calls.front();
}

TEST(LogParser, HeaderFields) {
  CallerRecord call = oneCall("");
  EXPECT_EQ(call.name.view(), "Ada Lovelace");
  EXPECT_EQ(call.day, 22);
  EXPECT_EQ(call.month, 12);
  EXPECT_EQ(call.year, 2026);
  EXPECT_EQ(call.onHour, 14);
  EXPECT_EQ(call.onMin, 5);
  EXPECT_EQ(call.baud, 2400u);
  EXPECT_FALSE(call.isLocal);
  EXPECT_EQ(call.offHour, 14);
  EXPECT_EQ(call.offMin, 31);
  EXPECT_EQ(call.outcome, 'G');

  // A local header has no connect rate, so the kind of call is told by isLocal and the rate is 0.
  auto local = callsOf("05-Jan-93 09:00  The SysOp online from local console\nSysOp hung-up\n");
  ASSERT_EQ(local.size(), 1u);
  EXPECT_TRUE(local[0].isLocal);
  EXPECT_EQ(local[0].baud, 0u);
  EXPECT_EQ(local[0].year, 1993);
  EXPECT_EQ(local[0].name.view(), "The SysOp");
}

// The cases pin the borders of the year rule: 0 to 50 gets 2000 added, 51 to 999 gets 1900, and
// from 1000 on the number stands as written. Thus 126 becomes 2026 and 999 becomes 2899. "-1" is
// read as an unsigned number, the largest there is, whose low 16 bits are 65535.
TEST(LogParser, YearsAndMonths) {
  const std::pair<const char*, uint16_t> years[] = {
      {"50", 2050},
      {"51", 1951},
      {"93", 1993},
      {"00", 2000},
      {"2026", 2026},
      {"126", 2026},  // years since 1900
      {"100", 2000},
      {"999", 2899},
      {"1000", 1000},
      // Tested as read, before it is cut to 16 bits: 65636 is no year below
      // 1000, so it keeps its low bits, 100.
      {"65636", 100},
      {"66536", 1000},
      {"-1", 65535}};
  for (const auto& [written, year] : years) {
    auto calls =
        callsOf(std::string("01-Mar-") + written + " 10:00  Somebody Else online at 300\n");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].year, year) << written;
  }
  // A month in lower case leaves the previous call's month.
  auto calls = callsOf(
      "01-Mar-93 10:00  First Caller online at 300\nUser offline\n"
      "02-apr-93 11:00  Second Caller online at 300\nUser offline\n");
  // "apr" is not a month name as monthNumber knows them, so the month keeps the 3 of the first
  // call while the day from the same header is still taken.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].month, 3);
  EXPECT_EQ(calls[1].day, 2);
}

// Date and time are scanned separately: "garbage" stops the date scan at its first number, yet the
// second word still gives 12:34. The third call has no name but is delivered, since a logoff line
// ended it; EndOfLogRules shows the opposite for one that the log's end cuts off.
TEST(LogParser, HeadersWithoutADate) {
  auto calls = callsOf(
      "01-Mar-93 10:00  First Caller online at 300\nUser offline\n"
      "garbage 12:34    Second Caller online at 1200\nUser offline\n"
      "x online at\nUser offline\n");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].day, 1);  // date parts not read stay as they were
  EXPECT_EQ(calls[1].month, 3);
  EXPECT_EQ(calls[1].onHour, 12);
  EXPECT_EQ(calls[1].onMin, 34);
  EXPECT_EQ(calls[1].name.view(), "Second Caller");
  EXPECT_EQ(calls[1].baud, 1200u);
  // A marker before the name's place gives no name; the logoff still ends the call.
  EXPECT_EQ(calls[2].name.view(), "");
}

// A four-digit year moves the name two columns to the right, to 19, while reading still starts at
// 17, so the two blanks in between must be skipped. The marker itself begins with one blank, which
// is why "Quill" followed by two blanks keeps one of them.
TEST(LogParser, BlanksBeforeTheNameAreNotPartOfIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"22-Dec-2026 14:05  Hidden Sysop online at 2400", "Hidden Sysop"},
      {"22-Dec-26 14:05   Ada Quill online at 2400", "Ada Quill"},
      {"22-Dec-26 14:05  Ada  Quill  online at 2400", "Ada  Quill "},  // the rest stays
      {"22-Dec-2026 14:05      online at 2400", ""},
      {"22-Dec-26 14:05  \tTabbed online at 2400", "?Tabbed"},  // only blanks go
      // The blanks go first, then the name is cut to its 79 characters.
      {"22-Dec-26 14:05     " + std::string(85, 'n') + " online at 2400", std::string(79, 'n')},
  };
  for (const auto& [header, name] : cases) {
    auto calls = callsOf(header + "\nUser offline\n");
    ASSERT_EQ(calls.size(), 1u) << header;
    EXPECT_EQ(calls[0].name.view(), name) << header;
  }
}

// The level line also holds "entered on board", and a line is counted as one kind only, so
// enteredCount comes from the message line alone. File names are what follows the last backslash.
TEST(LogParser, BodyLinesAndTheirPrecedence) {
  CallerRecord call = oneCall(
      "22-Dec-26 14:05  level = 20 entered on board\r\n"
      "22-Dec-26 14:05  Alias : The Countess\r\n"
      "22-Dec-26 14:07  Message entered on board 3\r\n"
      "22-Dec-26 14:12  Download-Z C:\\FILES\\GAMES\\TETRIS.ZIP\r\n"
      "22-Dec-26 14:20  Upload-Z   C:\\UPLOADS\\NEWS.TXT\r\n"
      "22-Dec-26 14:21  Sysop paged\r\n"
      "22-Dec-26 14:22  Door game opened\r\n");
  EXPECT_EQ(call.level, 20);
  EXPECT_EQ(call.enteredCount, 1);  // the level line counts as a level line only
  EXPECT_EQ(call.alias.view(), "The Countess");
  EXPECT_EQ(call.dlCount, 1);
  EXPECT_EQ(call.dlFile.view(), "TETRIS.ZIP");
  EXPECT_EQ(call.ulCount, 1);
  EXPECT_EQ(call.ulFile.view(), "NEWS.TXT");
  // Both kinds of transfer write lastFile, so it holds the later of the two, here the upload.
  EXPECT_EQ(call.lastFile.view(), "NEWS.TXT");
  EXPECT_TRUE(call.lastWasUpload);
  EXPECT_EQ(call.pageCount, 1);
  // The page is counted but does not decide the outcome; the "Carrier lost" of the fixed logoff
  // does.
  EXPECT_EQ(call.outcome, 'G');
}

// A caller chooses the alias, so text in it that looks like a level line must stay plain text. In
// both mixed lines here the marker that comes first decides what the line is, and the other is
// ignored.
TEST(LogParser, AnAliasCannotSetTheLevel) {
  CallerRecord call = oneCall("level = 100\nAlias : level = 10\n");
  EXPECT_EQ(call.level, 100);
  EXPECT_EQ(call.alias.view(), "level = 10");
  call = oneCall("Alias : Gus\nlevel = 30 Alias : Boss\n");
  EXPECT_EQ(call.level, 30);
  EXPECT_EQ(call.alias.view(), "Gus");
}

// A call can collect several letters, and the rating decides which one stays: "Invalid pass" gives
// C, which yields to the E of "Access Denied" but holds against the L of "SysOp hung-up".
TEST(LogParser, OutcomeLettersUnderTheDefaultRating) {
  const std::pair<const char*, char> cases[] = {
      {"Sysop paged\nUser offline\n", 'A'},  // B is weaker than A
      {"Invalid pass\nAccess Denied\n", 'E'},
      {"Name not in user file\nUser offline\n", 'D'},
      {"Newuser questionnaire\nUser offline\n", 'F'},
      {"User offline (Carrier lost)\n", 'G'},
      {"User offline (Calls exceeded)\n", 'H'},
      {"User offline (Inactivity)\n", 'I'},
      {"User offline (Time limit)\n", 'J'},
      {"User offline (Fatal error)\n", 'K'},
      {"User offline (Fatal Carrier)\n", 'G'},  // the reasons are tried in order
      {"SysOp hung-up\n", 'A'},                 // L is weaker than A
      {"Invalid pass\nSysOp hung-up\n", 'C'},
      {"User offline for no reason\n", 'A'},
  };
  // The log is built here and not with oneCall, whose extra "Carrier lost" line would bring in a G
  // for a body that had not yet ended its call.
  for (const auto& [body, letter] : cases) {
    auto calls = callsOf(std::string(kHeader) + body);
    ASSERT_EQ(calls.size(), 1u) << body;
    EXPECT_EQ(calls[0].outcome, letter) << body;
  }
}

TEST(LogParser, NewUserLevelAndAlphabeticalRating) {
  CallerRecord call = oneCall("Invalid pass\nNewuser ques\nlevel = 30\n");
  EXPECT_EQ(call.level, 30);  // a later level line still counts
  // With no level line after the questionnaire the level reads -1, so -1 must be taken as no level
  // known.
  EXPECT_EQ(oneCall("Invalid pass\nNewuser ques\n").level, -1);

  LogOptions alphabetical;
  // Re-Entering stands for M and the closing logoff for G; under this rating M is the one that
  // stays. The two headers still make one call.
  alphabetical.rating = "ABCDEFGHIJKLM";
  auto calls = callsOf(std::string(kHeader) + "Re-Entering\n" + kHeader + kLogoff, alphabetical);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].outcome, 'M');
}

// After Re-Entering the parser looks for the next header and ignores what lies between, so
// IGNORED.ZIP is not counted. That header replaces the logon time and the rate, while the counts
// run on: A.ZIP and B.ZIP make 2.
TEST(LogParser, ReEnteringMergesTwoPartsIntoOneCall) {
  auto calls = callsOf(
      "22-Dec-26 14:05  Ada Lovelace online at 2400 baud\n"
      "Download-Z C:\\A.ZIP\n"
      "22-Dec-26 14:10  Ada Lovelace Re-Entering\n"
      "between the parts Download-Z C:\\IGNORED.ZIP\n"
      "22-Dec-26 14:11  Ada Lovelace online at 9600 baud\n"
      "Download-Z C:\\B.ZIP\n"
      "22-Dec-26 14:30  User offline\n");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].dlCount, 2);
  EXPECT_EQ(calls[0].onMin, 11);
  EXPECT_EQ(calls[0].baud, 9600u);
  EXPECT_EQ(calls[0].dlFile.view(), "B.ZIP");
}

// A call in brief: name, logon and logoff times, outcome, downloads and the
// hits of custom letter a.
std::string brief(const CallerRecord& call) {
  // The minute is printed only with a logoff, because without one offMin may still hold the minute
  // of an earlier call. Numbers are not padded, so 11:00 appears as 11:0.
  std::string off = call.hasLogoff()
                        ? std::to_string(call.offHour) + ":" + std::to_string(call.offMin)
                        : std::string("none");
  return std::string(call.name.view()) + " " + std::to_string(call.onHour) + ":" +
         std::to_string(call.onMin) + "-" + off + " " + call.outcome + " " +
         std::to_string(call.dlCount) + " " + std::to_string(call.customHits[0]);
}

// A call without its logoff ends at the next header, which the reader then gives again so that it
// can open the next call. The dropped nameless call must leave nothing behind: its C and its
// download do not reach Third. After a re-entry the next header is joined whatever its name, so
// Sue gets Rex's download and the M. "(online at" has no blank before it, so it ends Pat's call
// without opening another, and NOBODYS.ZIP counts for no one.
TEST(LogParser, AHeaderInsideABodyEndsTheCallThere) {
  const struct {
    const char* what;
    std::string log;
    std::vector<std::string> calls;
  } cases[] = {
      {"a crash, then two calls",
       "22-Dec-26 09:30  Pat online at 9600 baud\n"
       "22-Dec-26 09:31  Invalid password\n"
       "22-Dec-26 11:00  Third online at 2400 baud\n"
       "22-Dec-26 11:10  User offline (Normal logoff)\n"
       "22-Dec-26 11:20  Fourth online at 2400 baud\n"
       "22-Dec-26 11:30  User offline (Normal logoff)\n",
       {"Pat 9:30-none C 0 0", "Third 11:0-11:10 A 0 0", "Fourth 11:20-11:30 A 0 0"}},
      {"a crashed call with no name is dropped",
       "22-Dec-26 09:30  online at 9600 baud\n"
       "22-Dec-26 09:31  Invalid password\n"
       "22-Dec-26 09:32  Download-Z C:\\LOST.ZIP\n"
       "22-Dec-26 11:00  Third online at 2400 baud\n"
       "22-Dec-26 11:10  User offline\n",
       {"Third 11:0-11:10 A 0 0"}},
      {"a crash, then a call that re-enters",
       "22-Dec-26 09:30  Pat online at 9600 baud\n"
       "22-Dec-26 10:00  Rex online at 2400 baud\n"
       "22-Dec-26 10:05  Download-Z C:\\A.ZIP\n"
       "22-Dec-26 10:10  Rex Re-Entering\n"
       "22-Dec-26 10:11  Rex online at 2400 baud\n"
       "22-Dec-26 10:20  User offline\n",
       {"Pat 9:30-none A 0 0", "Rex 10:11-10:20 M 1 0"}},
      {"a crash right after a re-entry still joins the next caller",
       "22-Dec-26 10:00  Rex online at 2400 baud\n"
       "22-Dec-26 10:05  Download-Z C:\\A.ZIP\n"
       "22-Dec-26 10:10  Rex Re-Entering\n"
       "22-Dec-26 11:00  Sue online at 9600 baud\n"
       "22-Dec-26 11:20  User offline\n",
       {"Sue 11:0-11:20 M 1 0"}},
      {"a line with the text but not a header ends the call and is passed over",
       "22-Dec-26 09:30  Pat online at 9600 baud\n"
       "22-Dec-26 09:40  Node 2 reset (online at 09:40)\n"
       "22-Dec-26 09:45  Download-Z C:\\NOBODYS.ZIP\n"
       "22-Dec-26 09:50  User offline\n"
       "22-Dec-26 11:00  Third online at 2400 baud\n"
       "22-Dec-26 11:10  User offline\n",
       {"Pat 9:30-none A 0 0", "Third 11:0-11:10 A 0 0"}},
      {"crashes in a row, the last at the log's end",
       "22-Dec-26 09:30  Pat online at 9600 baud\n"
       "22-Dec-26 09:40  Quin online from local console\n"
       "22-Dec-26 09:50  Ray online at 2400 baud\n"
       "22-Dec-26 09:55  Download-Z C:\\A.ZIP\n",
       {"Pat 9:30-none A 0 0", "Quin 9:40-none A 0 0", "Ray 9:50-none A 1 0"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> calls;
    // Comparing short strings for the whole log also catches a call too many or too few, and a
    // failure prints the calls in readable form.
    for (const CallerRecord& call : callsOf(c.log)) calls.push_back(brief(call));
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

// Pat's own header holds "online" as well but is not searched, so the count is 1 and not 2.
TEST(LogParser, TheHeaderThatEndsACallCountsItsCustomHitsForThatCall) {
  LogOptions options;
  options.custom = {{'a', "online"}};
  auto calls = callsOf(
      "22-Dec-26 09:30  Pat online at 9600 baud\n"
      "22-Dec-26 11:00  Third online at 2400 baud\n"
      "22-Dec-26 11:10  User offline\n",
      options);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].customHits[0], 1);  // the line that ended it
  EXPECT_EQ(calls[1].customHits[0], 0);  // as its header, the line is not searched again
}

// How a call fares when the log stops depends on where it stops: after a re-entry there is no next
// header to join, so nothing is returned; within a body the call is returned if it has a name. In
// the last case a single blank follows the time, so "x" stands at column 16, before the place
// where names begin.
TEST(LogParser, EndOfLogRules) {
  // After Re-Entering the call in progress is lost.
  EXPECT_EQ(callsOf(std::string(kHeader) + "Re-Entering\n").size(), 0u);
  // A last call without logoff is delivered with no logoff time, keeping offMin.
  auto calls = callsOf(std::string(kHeader) + kLogoff + kHeader + "level = 5\n");
  // The first call is there to put 31 into the shared record's offMin. Only offHour marks a
  // missing logoff, so it must be tested before offMin is used.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].offHour, kNoLogoff);
  EXPECT_EQ(calls[1].offMin, 31);
  EXPECT_EQ(calls[1].level, 5);
  // A nameless last call is not.
  EXPECT_EQ(callsOf("22-Dec-26 14:05 x online at 300\n").size(), 0u);
}

// The count is kept modulo 256 and does not stop at 255: 256 lines give 0 and 257 give 1.
TEST(LogParser, CountersWrapAt256) {
  std::string body;
  for (int i = 0; i < 256; ++i) body += "entered on board\n";
  EXPECT_EQ(oneCall(body).enteredCount, 0);
  EXPECT_EQ(oneCall(body + "entered on board\n").enteredCount, 1);
}

// The packet test is case-sensitive and does not need the extension to end the name: "lower.qwk"
// still counts as a download, while "BOARD.QWK2" is left out. A packet left out changes neither
// the counts nor the file names.
TEST(LogParser, MailPacketsAndIgnoreQwk) {
  const char* body =
      "Download-Z C:\\MAIL\\BOARD.QWK\nUpload-Z   C:\\MAIL\\BOARD.REP\n"
      "Download-Z C:\\MAIL\\lower.qwk\n";
  CallerRecord counted = oneCall(body);
  EXPECT_EQ(counted.dlCount, 2);
  EXPECT_EQ(counted.ulCount, 1);
  LogOptions ignore;
  ignore.ignoreQwk = true;
  CallerRecord ignored = oneCall(body, ignore);
  EXPECT_EQ(ignored.dlCount, 1);
  EXPECT_EQ(ignored.dlFile.view(), "lower.qwk");
  EXPECT_EQ(ignored.ulCount, 0);
  EXPECT_EQ(ignored.ulFile.view(), "");
  EXPECT_FALSE(ignored.lastWasUpload);
  EXPECT_EQ(oneCall("Download-Z C:\\MAIL\\BOARD.QWK2\n", ignore).dlCount, 0);
}

// The path is read from a fixed distance after the start of "Download-", so a line that ends
// before it still counts as a transfer, with an empty name. Names are cut to 12 characters, which
// takes the extension off a long one.
TEST(LogParser, OddTransferLines) {
  // No backslash: the whole text from the path's place; a short line: an empty name.
  CallerRecord call = oneCall("Download-Z PLAIN.ZIP\r\n");
  EXPECT_EQ(call.dlFile.view(), "PLAIN.ZIP");
  call = oneCall("Download-\r\n");
  EXPECT_EQ(call.dlCount, 1);
  EXPECT_EQ(call.dlFile.view(), "");
  call = oneCall("Download-Z C:\\A\\VERYLONGFILENAME.ZIP\r\n");
  EXPECT_EQ(call.dlFile.view(), "VERYLONGFILE");
}

// Control bytes, 0x7F among them, each become one '?', so the text keeps its length. The printable
// rest of an escape sequence, such as "[2J", stays but no longer acts on a terminal.
TEST(LogParser, CallerTextsCannotCarryControlBytes) {
  auto calls = callsOf(
      "22-Dec-26 14:05  Evil\x1B[2J\x07Name online at 300\n"
      "Alias : \x1B[5mBlink\x7F\nUser offline\n");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name.view(), "Evil?[2J?Name");
  EXPECT_EQ(calls[0].alias.view(), "?[5mBlink?");
  // The first 254-byte piece takes the 17 bytes of date and time and 237 letters, which leaves 63
  // for the second. That piece is read as a header of its own, so its first 17 letters are skipped
  // as if they were date and time, and 46 remain.
  std::string longName(300, 'n');
  calls = callsOf("22-Dec-26 14:05  " + longName + " online at 300\n");
  ASSERT_EQ(calls.size(), 1u);
  // The marker is in the line's second 254-byte piece, which starts with 63 of the letters.
  EXPECT_EQ(calls[0].name.view(), std::string(63 - 17, 'n'));
}

// The shortcut may only be taken where the full scans would read the same digits. Near misses are
// the risky input, so the bytes put in include signs, blanks and line ends, which a formatted scan
// treats in special ways.
TEST(LogParser, TheShortcutForUsualDatesAndTimesReadsWhatTheScansRead) {
  // A fixed seed, so that a failing line turns up again on the next run.
  std::mt19937 random(7);
  const std::string kBytes = "0123456789-: \tJanDecapr+x\r\n";
  for (int round = 0; round < 200000; ++round) {
    std::string line = "22-Dec-26 14:05  x";
    // Mostly lines of the usual form with a byte or two changed anywhere in their start.
    for (int change = static_cast<int>(random() % 3); change > 0; --change)
      line[random() % 17] = kBytes[random() % kBytes.size()];
    // Both records start alike, so a field that one scan sets and the other leaves alone shows up
    // as a difference.
    CallerRecord quick = startOfRunRecord(1), full = startOfRunRecord(1);
    scanHeaderDate(line, quick);
    scanHeaderDateInFull(line, full);
    scanTimeWord(line, quick.onHour, quick.onMin);
    scanTimeWordInFull(line, full.onHour, full.onMin);
    ASSERT_EQ(std::tie(quick.day, quick.month, quick.year, quick.onHour, quick.onMin),
              std::tie(full.day, full.month, full.year, full.onHour, full.onMin))
        << line;
  }
}

TEST(LogParser, CustomHitsCountBodyLinesOncePerLetter) {
  LogOptions options;
  // The first and the last letter, with none between: the parser keeps only letters that have a
  // text, so the second text it holds must still be counted in slot 25 and not in slot 1.
  options.custom = {{'a', "Door"}, {'z', "o"}};
  CallerRecord call = oneCall("Door Door Door\nno match here\nDoor game\n", options);
  // The line with three "Door" counts once and "Door game" once more.
  EXPECT_EQ(call.customHits[0], 2);
  // "o" is in every body line and in the logoff line, not in the header.
  EXPECT_EQ(call.customHits[25], 4);
}

}  // namespace
}  // namespace mdr

namespace mdr {
namespace {

// Writes down what the parser tells it, one line an event.
class RecordingObserver : public LogObserver {
 public:
  // Both kinds of lines and the headers go into one list, so the test can check their order as
  // well as their content.
  std::vector<std::string> events;

  void pieceRead(const LineReader& log, std::string_view line) override {
    // The reader already stands behind the piece, so its length is taken off to get where it
    // began: the first header is 40 bytes long and leaves the reader at 46, which gives 6.
    events.push_back("piece at " + std::to_string(log.position() - log.lastPiece().size()) + ": " +
                     std::string(withoutLineEnd(line)));
  }
  // Told after the header's fields are in the record, so the name can be read from there.
  void headerTaken(std::string_view, const HeaderMark& mark, const CallerRecord& record) override {
    events.push_back("header of " + std::string(record.name.view()) +
                     (mark.kind == HeaderKind::kLocal ? ", local" : ""));
  }
  void bodyPieceRead(const LineReader& log, std::string_view line,
                     const Classified& found) override {
    events.push_back("body " + std::to_string(static_cast<int>(found.kind)) + " at " +
                     std::to_string(log.position() - log.lastPiece().size()) + ": " +
                     std::string(withoutLineEnd(line)));
  }
};

// The one-digit day makes the start of each line a column shorter, so the name, read from column
// 17, loses its first letter: "Ada" becomes "da" and "Bob" becomes "ob".
TEST(LogParser, TellsAnObserverEveryLineAndWhatItMadeOfIt) {
  const std::string log =
      "noise\n"                                    // 0
      "1-Dec-26 10:00  Ada online at 2400 baud\n"  // 6
      "1-Dec-26 10:01  Re-Entering\n"              // 46
      "between\n"                                  // 74
      "1-Dec-26 10:02  Ada online from local\n"    // 82
      "1-Dec-26 10:03  Bob online at 9600 baud\n"  // 120, ends Ada's call
      "1-Dec-26 10:04  User offline\n";            // 160
  ParserOptions options;
  options.rating = kDefaultRating;
  RecordingObserver observer;
  LogParser parser(options, &observer);
  testing::TextReader file(log);
  CallerRecord slot = startOfRunRecord(1);
  std::vector<std::string> names;
  while (parser.readCall(file.reader(), slot)) names.emplace_back(slot.name.view());
  EXPECT_EQ(names, (std::vector<std::string>{"da", "ob"}));
  // Taken from the enum and not written as numbers, so the expected events stay right if its
  // values are reordered.
  const auto reEntering = std::to_string(static_cast<int>(BodyLine::kReEntering));
  const auto header = std::to_string(static_cast<int>(BodyLine::kHeader));
  const auto offline = std::to_string(static_cast<int>(BodyLine::kOffline));
  // Lines outside a body are told as pieces, those within one as body pieces. "between" is thus a
  // piece although Ada's call is still going on, and the line at 120 appears in both forms at the
  // same offset because the reader steps back over it.
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{
                "piece at 0: noise",
                "piece at 6: 1-Dec-26 10:00  Ada online at 2400 baud",
                "header of da",
                "body " + reEntering + " at 46: 1-Dec-26 10:01  Re-Entering",
                "piece at 74: between",
                "piece at 82: 1-Dec-26 10:02  Ada online from local",
                "header of da, local",
                "body " + header + " at 120: 1-Dec-26 10:03  Bob online at 9600 baud",
                // Taken back: the same piece again, as the next header.
                "piece at 120: 1-Dec-26 10:03  Bob online at 9600 baud",
                "header of ob",
                "body " + offline + " at 160: 1-Dec-26 10:04  User offline",
            }));
}

// These helpers return views into the line they are given, so the lines are kept in named strings
// that outlive the comparisons.
TEST(LogParser, TheTextsOfTheFieldsAsTheLogHoldsThem) {
  const std::string header = "22-Dec-26 14:05  \x1B[2JAda online at 2400 baud\r\n";
  EXPECT_EQ(headerName(header, {HeaderKind::kRemote, header.find(" online")}), "\x1B[2JAda");
  // A marker at column 17 leaves no room for a name, and the result is empty.
  EXPECT_EQ(headerName(header, {HeaderKind::kRemote, 17}), "");
  const std::string alias = "22-Dec-26 14:05  Alias : Count\x07ess\r\n";
  // The text starts after the blank that follows the colon and stops before the line end.
  EXPECT_EQ(aliasText(alias, alias.find("Alias :")), "Count\x07ess");
  const std::string packet = "22-Dec-26 14:05  Download-Z C:\\QWK\\BOARD.QWK\r\n";
  // The position is that of "Download-" and not of the path, which the function finds from there.
  size_t at = packet.find("Download-");
  EXPECT_EQ(transferFileName(packet, at, false), std::optional<std::string_view>("BOARD.QWK"));
  // No value differs from an empty name: a line too short for a path is still a transfer and is
  // counted, while a packet left out is not.
  EXPECT_EQ(transferFileName(packet, at, true), std::nullopt);
}

}  // namespace
}  // namespace mdr
