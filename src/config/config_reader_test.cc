/*
 * Runs small configuration texts through the key section and the string blocks, and compares the
 * settings, error messages and observer events that come out. Tests of values and errors go
 * through readConfig, which turns a fatal error into its message; the observer tests at the end
 * call the two readers themselves, to hand them a recorder. The header line that readKeySection
 * returns has to be passed on to readStringBlocks, because the reader is already past it.
 */
#include "config/config_reader.h"

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "common/fatal.h"
#include "config/string_blocks.h"
#include "unit_support.h"

namespace mdr {
namespace {

using testing::errorText;

constexpr const char* kLayout = "CONFIG = A20L0F\r\n";

struct Outcome {
  Settings settings;
  TextStores stores;
  std::string error;  // the message, or empty
};

// Settings passed in stand for what the command line has set already. On a fatal error the outcome
// keeps whatever was applied before it; another exception is not caught and fails the test.
Outcome readConfig(const std::string& text, Settings settings = {}) {
  Outcome outcome;
  outcome.settings = std::move(settings);
  testing::TextReader file(text);
  try {
    if (auto header = readKeySection(file.reader(), outcome.settings))
      readStringBlocks(file.reader(), *header, outcome.stores);
  } catch (const FatalError& error) {
    outcome.error = fatalMessage(error);
  }
  return outcome;
}

TEST(ConfigReader, EachKeyError) {
  // FANCEY with the value maybe reports the unknown label, not the value, which pins the order of
  // those two checks. The 14-letter RATING has every letter and so reaches the length check.
  const std::pair<std::string, std::string> cases[] = {
      {" HEIGHT 24\r\n", errorText(3, "Bad label definition:\" HEIGHT 24\"\n")},
      {"FANCY = maybe\r\n",
       errorText(21, "Variable on line 2 can only equal YES/TRUE or NO/FALSE.\n")},
      {"FANCEY = yes\r\n", errorText(8, "Unknown label \"FANCEY\" on line 2 of CNF file.\n")},
      {"fancey = maybe\r\n", errorText(8, "Unknown label \"FANCEY\" on line 2 of CNF file.\n")},
      {"RATING = ABCDEFGHIJKL\r\n", errorText(7, "RATING string on line 2 is missing a letter.\n")},
      {"RATING = ABCDEFGHIJKLMA\r\n", errorText(10, "RATING string must be 13 characters long.\n")},
      {"HEADERC = 4G\r\n", errorText(2, "Bad colour code: \"4G\".\n")},
      {"OUTSIDE = x\r\n", errorText(20, "OUTSIDE border definition must be quote-enclosed.\n")},
      {"INSIDE = \"abc\r\n", errorText(20, "INSIDE border definition must be quote-enclosed.\n")},
      {"OUTSIDE = \"12345678901234567\"\r\n",
       errorText(10, "OUTSIDE string must be 18 characters long.\n")},
      {"BBSNAME = The Board\r\n", errorText(4, "Bad string definition: BBSNAME = The Board\n")},
      {"BBSNAME = \"The Board\r\n", errorText(4, "Bad string definition: BBSNAME = \"The Board\n")},
      {"SYSOPNAME = \"@XXme\"\r\n", errorText(2, "Bad colour code: \"XXme\"\".\n")},
      {"LOGNAME = a\r\nLOGNAME = b\r\n",
       errorText(22, "Found multiple LOGNAME definitions; MULTINODE must be set.\n")},
  };
  for (const auto& [lines, message] : cases) {
    EXPECT_EQ(readConfig(kLayout + lines + "$LEVEL\r\n").error, message) << lines;
  }
}

TEST(ConfigReader, LineNumbersCountEveryLineAndPiece) {
  std::string text = kLayout;
  text += "# comment\r\n\r\n";             // lines 2 and 3
  // The second piece begins with "#" too, so it is skipped like the first, yet both raise the
  // count.
  text += std::string(300, '#') + "\r\n";  // a comment of two pieces: 4 and 5
  text += "FANCY = perhaps\r\n";           // line 6
  EXPECT_EQ(readConfig(text).error,
            errorText(21, "Variable on line 6 can only equal YES/TRUE or NO/FALSE.\n"));
}

TEST(ConfigReader, NoLayoutIsAnErrorAtTheFirstBlockOrTheEnd) {
  // The CONFIG line below $LEVEL comes too late: the error is raised on reaching the block.
  EXPECT_EQ(readConfig("HEIGHT = 20\r\n$LEVEL\r\nCONFIG = A20L0F\r\n").error,
            errorText(17, "No CONFIG string was defined; it must be.\n"));
  EXPECT_EQ(readConfig("HEIGHT = 20\r\n").error,
            errorText(17, "No CONFIG string was defined; it must be.\n"));
}

TEST(ConfigReader, ValuesAndTheirNotations) {
  Outcome outcome = readConfig(std::string(kLayout) +
                               "HEIGHT = 2 5\r\n"
                               "CALLCOUNT=70000\r\n"
                               "SECURITY = -1\r\n"
                               "OUTSIDEC = 4\r\n"
                               "ZEROC = 00\r\n"
                               "fancy = false\r\n"
                               "Labels = True\r\n"
                               "CONFIG = 1|1 K3R0E\r\n"
                               "RATING = abcdefghijklm\r\n");
  ASSERT_EQ(outcome.error, "");
  const Settings& s = outcome.settings;
  EXPECT_EQ(s.height, 25);
  EXPECT_EQ(s.callCount, 70000 - 65536);
  EXPECT_EQ(s.security, -1);
  // A lone digit fills the upper half of the byte: 4 becomes 40 hex.
  EXPECT_EQ(s.outsideColour, 0x40);
  // 00 comes back as 80 hex, not as zero.
  EXPECT_EQ(s.zeroColour, 0x80);
  EXPECT_FALSE(s.fancy);
  EXPECT_TRUE(s.labels);
  // Two CONFIG lines are joined in file order, without blanks: A20L0F, then 1|1K3R0E.
  EXPECT_EQ(s.layout, "A20L0F1|1K3R0E");
  EXPECT_EQ(s.rating, "ABCDEFGHIJKLM");
  EXPECT_EQ(readConfig(std::string(kLayout) + "HEIGHT = 40000\r\n").settings.height, -25536);
}

TEST(ConfigReader, BordersTakeTheColourOfTheirMoment) {
  Outcome outcome = readConfig(std::string(kLayout) +
                               "OUTSIDE = \"@0Cabcdefghijklmnopqr\"\r\n"
                               "OUTSIDEC = 1F\r\n"
                               "INSIDEC = 02\r\n"
                               "INSIDE = \"1234567\"\r\n");
  ASSERT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.settings.outside[0], (Cell{0x0C, 'a'}));
  // The @0C code colours one character only. The b gets 04, the colour in force when OUTSIDE was
  // read, and not the 1F from the line below.
  EXPECT_EQ(outcome.settings.outside[1], (Cell{0x04, 'b'}));
  // INSIDEC stands above INSIDE here, so its 02 is used.
  EXPECT_EQ(outcome.settings.inside[6], (Cell{0x02, '7'}));
}

TEST(ConfigReader, LayoutAndNamesHaveLimits) {
  std::string part = "CONFIG = " + std::string(200, 'A') + "\r\n";
  // 200 + 200 + 112 makes 512, the longest layout taken; one more letter is refused, and the
  // message quotes just the line that went over.
  EXPECT_EQ(readConfig(part + part + "CONFIG = " + std::string(112, 'B') + "\r\n").error, "");
  EXPECT_EQ(readConfig(part + part + "CONFIG = " + std::string(113, 'B') + "\r\n").error,
            errorText(4, "Bad string definition: CONFIG = " + std::string(113, 'B') + "\n"));
  EXPECT_EQ(
      readConfig(std::string(kLayout) + "BBSNAME = \"" + std::string(40, 'n') + "\"\r\n").error,
      errorText(4, "Bad string definition: BBSNAME = \"" + std::string(40, 'n') + "\"\n"));
  EXPECT_EQ(
      readConfig(std::string(kLayout) + "BBSNAME = \"" + std::string(39, 'n') + "\"\r\n").error,
      "");
  std::string longKey(60, 'K');
  EXPECT_EQ(readConfig(std::string(kLayout) + longKey + " = yes\r\n").error,
            errorText(8, "Unknown label \"" + longKey + "\" on line 2 of CNF file.\n"));
}

TEST(ConfigReader, LogNamesWithMultiNodeAndTheCommandLine) {
  // MULTINODE stands between the two names, early enough for the second one.
  Outcome multi = readConfig(std::string(kLayout) +
                             "LOGNAME = Node1.log\r\nMULTINODE = YES\r\nLOGNAME = node2.LOG\r\n");
  EXPECT_EQ(multi.settings.logPaths, (std::vector<std::string>{"Node1.log", "node2.LOG"}));
  // Blanks vanish inside the key but stay inside a path; those around the path, tabs included, are
  // removed, and # within a value starts no comment.
  Outcome blanks = readConfig(std::string(kLayout) +
                              "LOG NAME =\tNode Logs/node 1.log  \r\n"
                              "MDRANSI = Out Box/today's callers.ans\r\n"
                              "MDRASCII =  Out Box/callers # plain\r\n");
  EXPECT_EQ(blanks.settings.logPaths, std::vector<std::string>{"Node Logs/node 1.log"});
  EXPECT_EQ(blanks.settings.ansiPath, "Out Box/today's callers.ans");
  EXPECT_EQ(blanks.settings.asciiPath, "Out Box/callers # plain");

  Settings fromCommandLine;
  fromCommandLine.logPaths = {"cmd.log"};
  fromCommandLine.logOnCommandLine = true;
  // The command line's log outlives both LOGNAME lines, without the multiple-names error.
  Outcome ignored =
      readConfig(std::string(kLayout) + "LOGNAME = a.log\r\nLOGNAME = b.log\r\n", fromCommandLine);
  EXPECT_EQ(ignored.error, "");
  EXPECT_EQ(ignored.settings.logPaths, std::vector<std::string>{"cmd.log"});
  Outcome added =
      readConfig(std::string(kLayout) + "MULTINODE = yes\r\nLOGNAME = a.log\r\n", fromCommandLine);
  EXPECT_EQ(added.settings.logPaths, (std::vector<std::string>{"cmd.log", "a.log"}));

  std::string seventeen = std::string(kLayout) + "MULTINODE = YES\r\n";
  // Sixteen names fill the list, so the seventeenth raises the error.
  for (int i = 0; i < 17; ++i) seventeen += "LOGNAME = n" + std::to_string(i) + "\r\n";
  EXPECT_EQ(readConfig(seventeen).error,
            errorText(23, "Sorry, this version of MDR can handle only 16 logfiles.\n"));
}

TEST(ConfigReader, NoneSwitchesAnOutputOffWhoeverSetThePath) {
  Outcome none = readConfig(std::string(kLayout) + "MDRANSI = none\r\nMDRASCII = Bulletin.Asc\r\n");
  EXPECT_FALSE(none.settings.ansiEnabled);
  EXPECT_TRUE(none.settings.asciiEnabled);
  EXPECT_EQ(none.settings.asciiPath, "Bulletin.Asc");
  // A path keeps its inner blanks, so NONE written with blanks names a file.
  Outcome spaced = readConfig(std::string(kLayout) + "MDRANSI = \tNone \r\nMDRASCII = N O N E\r\n");
  // Blanks around NONE are trimmed before the comparison.
  EXPECT_FALSE(spaced.settings.ansiEnabled);
  EXPECT_TRUE(spaced.settings.asciiEnabled);
  EXPECT_EQ(spaced.settings.asciiPath, "N O N E");

  Settings commandLineNone;
  commandLineNone.ansiPath = "NONE";
  // The MDRANSI line does not replace the path, but it does bring the comparison with NONE, which
  // then switches the output off.
  EXPECT_FALSE(readConfig(std::string(kLayout) + "MDRANSI = x.ans\r\n", commandLineNone)
                   .settings.ansiEnabled);
  Outcome noKey = readConfig(kLayout, commandLineNone);
  EXPECT_TRUE(noKey.settings.ansiEnabled);  // the bulletin is then a file named NONE
  Settings commandLinePath;
  commandLinePath.ansiPath = "mine.ans";
  // The path is already filled, so the key's own none is not looked at.
  EXPECT_EQ(
      readConfig(std::string(kLayout) + "MDRANSI = none\r\n", commandLinePath).settings.ansiPath,
      "mine.ans");
}

}  // namespace
}  // namespace mdr

namespace mdr {
namespace {

// Keeps the calls in order, tagged by kind, as texts of its own and without line ends, so that
// they can be compared after reading is over.
class RecordingObserver : public ConfigObserver {
 public:
  std::vector<std::string> events;
  void pieceRead(const LineReader&, std::string_view line) override {
    events.push_back("read " + std::string(withoutLineEnd(line)));
  }
  void keyApplied(std::string_view line) override {
    events.push_back("applied " + std::string(withoutLineEnd(line)));
  }
};

TEST(ConfigReader, TellsAnObserverEveryLineAndEveryKeyApplied) {
  const std::string file =
      "# board\r\nCONFIG = A20L0F\r\n\r\n$LEVEL\r\n10 = \"Guest\"\r\n$IGNORE\r\n\"Ada\"\r\n";
  testing::TextReader reader(file);
  Settings settings;
  TextStores stores;
  RecordingObserver observer;
  auto header = readKeySection(reader.reader(), settings, &observer);
  ASSERT_TRUE(header);
  readStringBlocks(reader.reader(), *header, stores, &observer);
  // Skipped lines, block lines and block entries are told as read only; applied follows the one
  // key line. The empty line shows as "read " with nothing after it.
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"read # board", "read CONFIG = A20L0F",
                                      "applied CONFIG = A20L0F", "read ", "read $LEVEL",
                                      "read 10 = \"Guest\"", "read $IGNORE", "read \"Ada\""}));
}

TEST(ConfigReader, TheLastLineToldIsTheOneAnErrorComesFrom) {
  // The cases fail in the key section, in a block entry and at a block header. Block names are
  // matched in upper case, so $level ends the $LEVEL block and is then unknown.
  const std::pair<std::string, std::string> cases[] = {
      {"CONFIG = A20L0F\r\nHEADERC = 1G\r\nFANCY = YES\r\n", "read HEADERC = 1G"},
      {"CONFIG = A20L0F\r\n$LEVEL\r\n10 = Guest\r\n20 = \"Member\"\r\n", "read 10 = Guest"},
      {"CONFIG = A20L0F\r\n$LEVEL\r\n$level\r\n", "read $level"},
  };
  for (const auto& [file, last] : cases) {
    testing::TextReader reader(file);
    Settings settings;
    TextStores stores;
    RecordingObserver observer;
    EXPECT_THROW(
        {
          if (auto header = readKeySection(reader.reader(), settings, &observer))
            readStringBlocks(reader.reader(), *header, stores, &observer);
        },
        FatalError);
    // Stops here when nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(observer.events.empty());
    EXPECT_EQ(observer.events.back(), last) << file;
  }
}

}  // namespace
}  // namespace mdr
