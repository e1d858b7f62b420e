// Each finding of mdrcheck from a small board that shows it, through the real
// program: its code, severity, file, line and what its message says. The
// lines and texts are worked out from the boards, not taken from the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check_support.h"
#include "support/files.h"

namespace mdr::check_test {
namespace {

using e2e::logCall;
using e2e::logTime;

// 32 columns wide: too narrow for a title line, so no finding is about it.
const std::string kBase = "CONFIG = 1|1A20L0F 1|1C5R0E\r\nCALLDATE = YES\r\n";
// 54 wide: with the title line.
const std::string kWide = "CONFIG = 1|1A50L0F\r\nCALLDATE = YES\r\n";
const std::string kOneCall = logCall(logTime(9, 5), "Ada Lovelace");
// Already over the 254 bytes that mdr reads as one piece of a line, even before the date is put in
// front of it, so the line that holds it must draw long-line.
const std::string kLongText(300, 'x');

// One row of the table: the files and arguments that go in, then the finding that must come out.
// Rows are filled in by position, so a member put in the middle shifts the values after it.
// Swapping two members of the same type would still compile and test the wrong thing.
struct Case {
  const char* name;
  // Without the file the command line still names board.cnf, which is how MissingConfiguration
  // reaches error 5.
  std::optional<std::string> config;   // board.cnf; none: there is no such file
  // Cases that give neither /LOG= nor LOGNAME expect their findings in system.log, so the name the
  // test writes cannot be changed on its own.
  std::optional<std::string> log;      // system.log; none: there is no such file
  // mdr's parameter numbers include /CNF=, which comes first, but not --date=. So /FOO=x is
  // "parameter 2", and the four arguments of TooManyParameters make the 5 in its message.
  std::vector<std::string> arguments;  // after /CNF=board.cnf
  // Picks the findings to look at. Findings with other codes may stand beside them in the report
  // without failing the case.
  std::string code;
  // The code does not settle it: mdr-error is only a warning when no call is shown that day, and
  // no-logoff is a note or a warning depending on the date of the call.
  std::string severity;
  // None demands a null in the report; it does not mean that the path goes unchecked.
  // TooManyParameters and UnknownParameter are about the command line, so they have neither path
  // nor line.
  std::optional<std::string> path;  // of the finding; none: null
  std::optional<int> line;          // none: null
  // Searched for as a plain substring, so it may start or stop in the middle of a message. It has
  // to be long enough to single out the finding meant, since severity, path and line are checked
  // on each finding of this code that contains it.
  std::string says;                 // a part of its message
};

std::vector<Case> cases() {
  const std::string crashed =
      "22-Dec-26 09:30  Pat online at 9600 baud\r\n"
      "22-Dec-26 09:31  Invalid password\r\n" +
      logCall(logTime(11, 0), "Third");
  auto downloads = [](int count) {
    std::string lines;
    // The text serves two kinds of counter: column K counts these lines as downloads, and the
    // $CUSTOM counter a finds its own text "Download" in them. Changing the wording would upset
    // the cases of both.
    for (int i = 0; i < count; ++i) lines += "22-Dec-26 09:06  Download-Z C:\\F\\A.ZIP\r\n";
    return lines;
  };
  // Widths are chosen at the edge of a rule. A column takes two characters more than its width:
  // A14 makes 16, one short of the least 17, and A79 makes 81, one more than a screen. In
  // PieceOfALongLine the "# " and 252 x's fill 254 bytes exactly, so "X=1" starts the next piece.
  // In TotalAsStars the counts 4 and 6 each fit one character and only their total, 10, does not.
  // NulByte passes the length 43 because a string built from a bare literal would end at the NUL.
  return {
      // What mdr would stop on.
      {"UnknownKey",
       kBase + "FANCEY = YES\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "mdr stops with error 8 (exit status 248): Unknown label \"FANCEY\" on line 3 of CNF file. "
       "The line's key is FANCEY."},
      {"ByteOrderMark",
       "\xEF\xBB\xBF" + kBase,
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       1,
       // The mark's bytes as code page 437 shows them.
       "error 8 (exit status 248): Unknown label \"∩╗┐CONFIG\" on line 1 of CNF file. The line's "
       "key is ∩╗┐CONFIG. The file begins with a byte-order mark"},
      {"LineOfBlanks",
       kBase + "   \r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "error 3 (exit status 253): Bad label definition:\"   \" The line holds only blanks"},
      {"IndentedComment",
       kBase + "  # a note\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "Bad label definition:\"  # a note\" A comment must begin in the first column."},
      {"NoEquals",
       kBase + "HEIGHT 24\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "The line has no \"=\" between a key and its value."},
      {"BadColourKey",
       kBase + "HEADERC = 1G\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "error 2 (exit status 254): Bad colour code: \"1G\". The line's key is HEADERC."},
      {"CommentAfterASwitch",
       kBase + "FANCY = YES # on\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "A \"#\" after the \"=\" starts no comment"},
      {"PieceOfALongLine",
       kBase + "# " + std::string(252, 'x') + "X=1\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "Unknown label \"X\" on line 4 of CNF file. The line's key is X. Line 3 is longer than 254 "
       "bytes, and mdr reads this piece of it as a line of its own. mdr counts each 254-byte "
       "piece of a long line as a line: its line 4 is line 3 here."},
      {"LowerCaseBlock",
       kBase + "$level\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "error 15 (exit status 241): Unknown string block: \"$level\""},
      {"NoConfigBeforeTheBlocks",
       "CALLDATE = YES\r\n$LEVEL\r\nCONFIG = A20L07\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       2,
       "No CONFIG string was defined; it must be. CONFIG must stand above the first block."},
      {"MissingConfiguration",
       std::nullopt,
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       std::nullopt,
       "error 5 (exit status 251): Can't open \"board.cnf\". The file does not open: No such file "
       "or directory."},
      {"HeightTooSmall",
       kBase + "HEIGHT = 4\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "error 19 (exit status 237): Specified HEIGHT (4) is too small.  If you can't increase "
       "it, set LABELS and/or TOTALS to NO"},
      {"NoRowOnAPage",
       kBase + "HEIGHT = 6\r\nTOTALS = YES\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "A page of that height has no line left for a call"},
      {"TableTooNarrow",
       "CONFIG = A14L07\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       1,
       "error 12 (exit status 244): Total width of fields is 16, must be between 17 and 255."},
      {"BadFieldLetter",
       "CALLDATE = YES\r\nCONFIG = 1|1A20L0F\r\nCONFIG = X5L07\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "error 9 (exit status 247): Invalid field type X in CONFIG string. That is column 2 (X, no "
       "field, 5 wide)."},
      {"BadFieldLetterOnADayWithoutCalls",
       "CALLDATE = YES\r\nCONFIG = 1|1A20L0F X5L07\r\n",
       "",
       {},
       "mdr-error",
       "warning",
       "board.cnf",
       2,
       "mdr will stop with error 9 as soon as it shows a call, and today it shows none: Invalid "
       "field type X in CONFIG string."},
      {"BadFieldColour",
       "CALLDATE = YES\r\nCONFIG = 1|1A20L0F C5RG7\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       2,
       "Bad colour code: \"G7\"."},
      {"BulletinFolderMissing",
       kBase + "MDRASCII = gone/mdr.asc\r\n",
       kOneCall,
       {},
       "mdr-error",
       "error",
       "board.cnf",
       3,
       "error 6 (exit status 250): Can't create \"gone/mdr.asc\". Its folder does not open: No "
       "such file or directory."},
      {"TooManyParameters",
       kBase,
       kOneCall,
       {"/ANS=a", "/ASC=b", "/LOG=c", "/LOG=d"},
       "mdr-error",
       "error",
       std::nullopt,
       std::nullopt,
       "error 13 (exit status 243): 5 parameters given (only 4 parameters exist!)."},
      {"UnknownParameter",
       kBase,
       kOneCall,
       {"/FOO=x"},
       "mdr-error",
       "error",
       std::nullopt,
       std::nullopt,
       "error 14 (exit status 242): Invalid parameter 2: \"/FOO\""},

      // The logs.
      {"LogNotOpened",
       kBase + "LOGNAME = node1.log # node one\r\n",
       std::nullopt,
       {},
       "log-not-opened",
       "warning",
       "node1.log # node one",
       std::nullopt,
       "the log of node 1 does not open: No such file or directory; LOGNAME on line 3 of the "
       "configuration names it. A \"#\" in a path starts no comment"},
      {"NoLog",
       kBase,
       std::nullopt,
       {},
       "no-log",
       "warning",
       "board.cnf",
       std::nullopt,
       "the log does not open: mdr ends with \"Successful completion [but no callers found].\" "
       "and exit status 0, and leaves the bulletins as they were"},
      {"LognameIgnored",
       kBase + "LOGNAME = other.log\r\n",
       kOneCall,
       {"/LOG=system.log"},
       "logname-ignored",
       "warning",
       "board.cnf",
       3,
       "with /LOG= on the command line and MULTINODE NO here, the /LOG= log is the only one"},
      {"DateNotRead",
       kBase,
       "22-DEC-26 09:05  Ada online at 2400 baud\r\nUser offline\r\n",
       {},
       "date-not-read",
       "warning",
       "system.log",
       1,
       "the month \"DEC\" is not one of Jan, Feb, ... Dec, written so: the call gets month 0, as "
       "no call came before it in this log"},
      {"NameOffset",
       kBase,
       "22-Dec-26 09:05 Ada Lovelace online at 2400 baud\r\nUser offline\r\n",
       {},
       "name-offset",
       "warning",
       "system.log",
       1,
       "the header names \"Ada Lovelace\", and the bulletin shows \"da Lovelace\", which loses "
       "\"A\""},
      {"CrashedCall",
       kBase,
       crashed,
       {},
       "no-logoff",
       "warning",
       "system.log",
       1,
       "the call of \"Pat\" has no logoff line: line 3, which holds \"online at\" or \"online "
       "from\", ends it as the next call's header"},
      {"StillOnline",
       kBase,
       "22-Dec-26 09:30  Pat online at 9600 baud\r\n",
       {},
       "no-logoff",
       "note",
       "system.log",
       1,
       "the log ends inside the call of \"Pat\", which has no logoff line: mdr shows it without a "
       "logoff time and with 0:00 online; if the caller is still online"},
      {"LogEndsInsideAnOldCall",
       kBase,
       "21-Dec-26 09:30  Pat online at 9600 baud\r\n",
       {},
       "no-logoff",
       "warning",
       "system.log",
       1,
       "the log ends inside the call of \"Pat\""},
      {"NamelessCall",
       kBase,
       "22-Dec-26 09:30    online at 9600 baud\r\n" + kOneCall,
       {},
       "no-logoff",
       "warning",
       "system.log",
       1,
       "this call has no name and no logoff line: mdr does not show it"},
      {"OutOfOrder",
       kBase,
       logCall(logTime(10, 5), "Late") + logCall(logTime(9, 5), "Early"),
       {},
       "out-of-order",
       "warning",
       "system.log",
       3,
       "this call (2026-12-22 09:05) is earlier than the call before it in this log (2026-12-22 "
       "10:05, line 1)"},
      {"ReEntered",
       kBase,
       logCall(logTime(9, 5), "Ada", "22-Dec-26 09:06  Re-Entering\r\n") +
           logCall(logTime(9, 10), "Ada Again"),
       {},
       "re-entered",
       "note",
       "system.log",
       2,
       "the call goes on at the header on line 4: mdr shows one call, with the name and time of "
       "its last header (\"Ada Again\")"},
      {"ReEnteredAtTheEnd",
       kBase,
       kOneCall + "22-Dec-26 10:00  Bob online at 2400 baud\r\n22-Dec-26 10:01  Re-Entering\r\n",
       {},
       "re-entered",
       "note",
       "system.log",
       4,
       "the log ends before the next header: mdr shows this call once the board has written the "
       "rest of it"},
      {"LongLineInALog",
       kBase,
       logCall(logTime(9, 5), "Ada", "22-Dec-26 09:06  " + kLongText + "\r\n"),
       {},
       "long-line",
       "note",
       "system.log",
       2,
       "the line is longer than 254 bytes"},
      {"ControlBytesInAName",
       kBase,
       logCall(logTime(9, 5), "Bad\x1B[2JGuy"),
       {},
       "control-bytes",
       "note",
       "system.log",
       1,
       "the caller's name \"Bad\\x1B[2JGuy\" holds control bytes, which the bulletin shows as "
       "\"?\": \"Bad?[2JGuy\""},
      {"ControlBytesInAnAlias",
       kBase,
       logCall(logTime(9, 5), "Ada", "22-Dec-26 09:06  Alias : Tab\tbed\r\n"),
       {},
       "control-bytes",
       "note",
       "system.log",
       2,
       "the alias \"Tab\\x09bed\" holds control bytes"},
      {"NulByte",
       kBase,
       std::string("22-Dec-26 09:05  Ada\0 online at 2400 baud\r\n", 43) + kOneCall,
       {},
       "control-bytes",
       "note",
       "system.log",
       1,
       "the line holds a NUL byte, where mdr's reading of the line ends: it reads only "
       "\"22-Dec-26 09:05  Ada\""},

      // The bulletin.
      {"NameCut",
       kBase,
       logCall(logTime(9, 5), "Bartholomew Quillfeather-Smythe"),
       {},
       "value-cut",
       "warning",
       "system.log",
       1,
       "column 1 (A, the caller's name, 20 wide) shows \"Bartholomew Quillfea\" of \"Bartholomew "
       "Quillfeather-Smythe\" (31 characters)"},
      {"CountCut",
       "CONFIG = 1|1A20L0F 1|1K1R0E\r\nCALLDATE = YES\r\n",
       logCall(logTime(9, 5), "Ada", downloads(10)),
       {},
       "value-cut",
       "warning",
       "system.log",
       1,
       "column 2 (K, downloads, 1 wide) shows \"0\" of \"10\" (2 characters)"},
      {"TotalAsStars",
       "CONFIG = 1|1A20L0F 1|1K1R0E\r\nCALLDATE = YES\r\nTOTALS = YES\r\n",
       logCall(logTime(9, 5), "Ada", downloads(4)) + logCall(logTime(9, 6), "Bob", downloads(6)),
       {},
       "value-cut",
       "warning",
       "board.cnf",
       1,
       "the total of column 2 (K, downloads, 1 wide) reaches \"10\" on page 1, too wide for the "
       "column: the totals row shows \"*\" from there on"},
      // $CUSTOM counts, read with the calls, or again for the calls shown.
      {"CustomCountCut",
       "CONFIG = 1|1A20L0F 1|1a1R0E\r\n$CUSTOM\r\na = \"Download\"\r\n",
       logCall(logTime(9, 5), "Ada", downloads(10)),
       {},
       "value-cut",
       "warning",
       "system.log",
       1,
       "column 2 (a, counter a, 1 wide) shows \"0\" of \"10\""},
      {"CustomCountCutToday",
       "CALLDATE = YES\r\nCONFIG = 1|1A20L0F 1|1a1R0E\r\n$CUSTOM\r\na = \"Download\"\r\n",
       logCall(logTime(9, 5), "Ada", downloads(3)) + logCall(logTime(9, 6), "Bob", downloads(11)),
       {},
       "value-cut",
       "warning",
       "system.log",
       6,
       "column 2 (a, counter a, 1 wide) shows \"1\" of \"11\""},
      {"CustomCountCutOfTheLastCall",
       "CALLCOUNT = 1\r\nCONFIG = 1|1A20L0F 1|1a1R0E\r\n$CUSTOM\r\na = \"Download\"\r\n",
       logCall(logTime(9, 5), "Ada", downloads(12)) + logCall(logTime(9, 6), "Bob", downloads(13)),
       {},
       "value-cut",
       "warning",
       "system.log",
       15,
       "column 2 (a, counter a, 1 wide) shows \"3\" of \"13\""},
      {"LabelCut",
       kBase + "LABELS = YES\r\n$LABEL\r\nC = \"On at\"\r\nA = \"The caller's whole name\"\r\n",
       kOneCall,
       {},
       "value-cut",
       "warning",
       "board.cnf",
       6,
       "the label \"The caller's whole name\" of column 1 (A, the caller's name, 20 wide) is 23 "
       "characters, and the column with its blanks spans 22: the labels row shows \"The caller's "
       "whole nam\""},
      {"TableTooWide",
       "CONFIG = A79L07\r\nCALLDATE = YES\r\n",
       kOneCall,
       {},
       "table-too-wide",
       "warning",
       "board.cnf",
       1,
       "the table is 81 characters wide: on a caller's screen of 80 columns every line of it "
       "wraps"},
      {"InvisibleTitle",
       kWide + "HEADERC = 44\r\n",
       kOneCall,
       {},
       "invisible-colour",
       "warning",
       "board.cnf",
       3,
       "HEADERC draws the title line in 44, blue on blue: it cannot be read"},
      {"InvisibleColumn",
       "CONFIG = 1|1A20L0F 1|1C5R22\r\nCALLDATE = YES\r\n",
       kOneCall,
       {},
       "invisible-colour",
       "warning",
       "board.cnf",
       1,
       "the layout draws column 2 (C, the logon time, 5 wide) in 22, green on green"},
      {"InvisibleText",
       kBase + "$LEVEL\r\n10 = \"@77Guest\"\r\n",
       kOneCall,
       {},
       "invisible-colour",
       "warning",
       "board.cnf",
       4,
       "the $LEVEL text has characters in 77, white on white"},
      {"EveryCall",
       "CONFIG = 1|1A20L0F\r\n",
       kOneCall,
       {},
       "calldate-off",
       "note",
       "board.cnf",
       std::nullopt,
       "CALLDATE is NO: the bulletin lists every call of the logs that passes the other tests, "
       "not only today's"},
      {"TitlePartEmpty",
       kWide + "SYSOPNAME = \"Morvenna\"\r\n",
       kOneCall,
       {},
       "title-part-empty",
       "note",
       "board.cnf",
       std::nullopt,
       "BBSNAME is empty: the title line reads \"Today's Callers to , SysOp - Morvenna.\""},
      {"TitleNotShown",
       kBase + "BBSNAME = \"The Lighthouse\"\r\n",
       kOneCall,
       {},
       "title-not-shown",
       "note",
       "board.cnf",
       3,
       "the pages have no title line, so BBSNAME and SYSOPNAME are not shown"},
  };
}

// GoogleTest finds this by the namespace of Case, so it must stay beside the type. Without it a
// failed case would be shown as the raw bytes of the struct instead of its name.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Holds no state: each row builds its own folder inside the test body, so rows can run alone or in
// any order.
class Finds : public ::testing::TestWithParam<Case> {};

// Writes the row's files, runs the program on them and picks out the findings with the expected
// code. At least one of those must contain the expected text, and each one that does must agree on
// severity, path and line.
TEST_P(Finds, TheFindingOfASmallBoard) {
  const Case& c = GetParam();
  TempDir dir;
  // An unset file is simply not written, and that absence is what cases such as
  // MissingConfiguration and NoLog test.
  if (c.config) dir.write("board.cnf", *c.config);
  if (c.log) dir.write("system.log", *c.log);
  // The fixed date makes 22 December 2026 today, whatever day the test runs. Results depend on it:
  // the same unfinished call is a note in StillOnline, dated the 22nd, and a warning in
  // LogEndsInsideAnOldCall, dated the 21st. /CNF= must stay ahead of the row's own arguments, or
  // the parameter numbers in the messages change.
  std::vector<std::string> arguments = {"/CNF=board.cnf", "--date=2026-12-22"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  JsonRun run = runCheckJson(dir.path(), arguments);
  std::vector<JsonValue> found = findingsOf(run.report, c.code);
  // Gathers the whole report, not just the findings of this code, so that a failure shows what the
  // program said instead. It has to be complete before the first assertion that prints it.
  std::string messages;
  for (const JsonValue& finding : run.report["findings"].array())
    messages += "\n  " + finding["code"].string() + ": " + finding["message"].string();
  // Stops the case here, since with no finding of this code the loop below would have nothing to
  // compare and would only add a second failure.
  ASSERT_FALSE(found.empty()) << "no " << c.code << " among:" << messages;
  // Needed because the loop skips findings whose text differs: without it a case whose message
  // never appears would pass with nothing checked.
  bool matched = false;
  for (const JsonValue& finding : found) {
    // One board can give several findings of the same code, so another text is no failure, only a
    // finding that this row is not about.
    if (finding["message"].string().find(c.says) == std::string::npos) continue;
    matched = true;
    EXPECT_EQ(finding["severity"].string(), c.severity);
    if (c.path)
      EXPECT_EQ(finding["path"].string(), *c.path);
    else
      EXPECT_TRUE(finding["path"].isNull());
    // The report's number is a double and the expected line an int. The comparison is exact, as
    // whole numbers of this size have an exact double.
    if (c.line)
      EXPECT_EQ(finding["line"].number(), *c.line);
    else
      EXPECT_TRUE(finding["line"].isNull());
  }
  EXPECT_TRUE(matched) << "no " << c.code << " says: " << c.says << "\namong:" << messages;
  // The worst finding sets the exit status.
  const std::string worst = run.report["summary"]["errors"].number() > 0     ? "error"
                            : run.report["summary"]["warnings"].number() > 0 ? "warning"
                                                                             : "note";
  // Worked out from the report's own summary and not from the row's severity, because a board may
  // also show something worse than the finding it was written for. An error gives 2, otherwise a
  // warning gives 1, and notes alone give 0.
  EXPECT_EQ(run.exitStatus, worst == "error" ? 2 : worst == "warning" ? 1 : 0);
}

// The parts join into names such as Mdrcheck/Finds.TheFindingOfASmallBoard/UnknownKey, which a
// test filter can use to run one row.
INSTANTIATE_TEST_SUITE_P(Mdrcheck, Finds, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // wants no name twice, so a new row needs a name of its own without
                           // blanks or hyphens.
                           return std::string(info.param.name);
                         });

// The boards of tests/check/every-finding, which the guide to mdrcheck shows:
// between them, every finding there is.
TEST(ExampleBoards, ShowEveryFindingBetweenThem) {
  // One run of the program on the example boards. The exit status is written down here, not
  // derived from the summary as in the test above, so it also pins the worst severity of each
  // board.
  struct Run {
    const char* config;
    std::vector<std::string> arguments;
    int exitStatus;
  };
  // One board cannot show everything: title-not-shown needs pages without a title line, and
  // title-part-empty needs pages with one. The codes of the three runs are therefore pooled. Only
  // error.cnf may reach an error, which is why it alone expects 2.
  const std::vector<Run> runs = {
      {"board.cnf", {"/LOG=system.log"}, 1},
      {"error.cnf", {"/LOG=system.log"}, 2},
      {"no-log.cnf", {}, 1},
  };
  // The runs share one copy of the examples, so the files that the boards name are found beside
  // them and the originals are not worked on.
  TempDir dir;
  // Copies everything before the first run, so the order in which the folder is listed does not
  // matter. Each entry is read as a file, so the examples folder must hold no subfolders.
  for (const auto& entry : std::filesystem::directory_iterator(MDRCHECK_EXAMPLES))
    dir.write(entry.path().filename().string(), test_support::readFile(entry.path()));
  // A set, since a code may turn up several times or on more than one board, and only its presence
  // counts.
  std::set<std::string> codes;
  for (const Run& run : runs) {
    std::vector<std::string> arguments = {std::string("/CNF=") + run.config, "--date=2026-12-22"};
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    const JsonRun checked = runCheckJson(dir.path(), arguments);
    // The board's name is added because the three runs share one test and a failure would not tell
    // them apart.
    EXPECT_EQ(checked.exitStatus, run.exitStatus) << run.config;
    for (const JsonValue& finding : checked.report["findings"].array())
      codes.insert(finding["code"].string());
  }
  // Equality works both ways: a code that no board shows any longer fails, and so does one that is
  // not listed. The same seventeen codes occur in cases(), so a new finding needs an example
  // board, an entry here and a row there.
  EXPECT_EQ(codes, (std::set<std::string>{
                       "mdr-error", "log-not-opened", "no-log", "logname-ignored", "date-not-read",
                       "name-offset", "no-logoff", "out-of-order", "value-cut", "table-too-wide",
                       "invisible-colour", "re-entered", "long-line", "control-bytes",
                       "calldate-off", "title-part-empty", "title-not-shown"}));
}

}  // namespace
}  // namespace mdr::check_test
