// Small nasty inputs through the real binary: bytes that a board's files
// should never hold but sometimes do, files that are not files, and texts that
// a caller types to attack the terminals of other callers. Each case states
// how the run ends, what it prints last, which files it leaves and, where that
// is cheap, what the bulletins hold. Every bulletin is also checked for the
// promises all bulletins keep: no escape in the ASCII file, and in the ANSI
// file only the sequences the program itself writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "support/ansi_sequences.h"
#include "support/text.h"

namespace mdr::e2e {
namespace {

const std::string kSuccess = "\nSuccessful completion.\n";
const std::string kNoCallers = "\nSuccessful completion [but no callers found].\n";

struct HostileCase {
  std::string name{};
  // Name and bytes of each file in the run's directory.
  std::vector<std::pair<std::string, std::string>> files{};
  std::vector<std::string> directories{};
  std::vector<std::string> fifos{};
  std::vector<std::string> arguments = {"/CNF=mdr-201.cnf"};
  int status = 0;
  std::string outputEnd = kSuccess;
  std::vector<std::string> outputHolds{};
  bool bulletins = true;  // mdr.ans and mdr.asc exist after the run
  std::vector<std::string> asciiHolds{};
  std::vector<std::string> asciiLacks{};
  std::vector<std::string> ansiHolds{};
  int asciiPages = -1;  // when not -1, the number of pages of the ASCII file
};

// A call of 25 minutes from five past `hour`.
std::string call(int hour, const std::string& name, const std::string& body = "") {
  return logCall(logTime(hour, 5), name, body, logTime(hour, 30));
}

// The ASCII row of a call in columns of the given widths, left-aligned, with
// the default borders.
std::string row(const std::vector<std::pair<std::string, size_t>>& cells) {
  std::string line = "\xBA";
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += "\xB3";
    line += cells[i].first + std::string(cells[i].second - cells[i].first.size(), ' ');
  }
  return line + "\xBA";
}

constexpr uint32_t kNoiseSeed = 20261222;
constexpr size_t kNoiseSize = 256 * 1024;

// Bytes from a fixed seed, the same on every platform (the engine is fully
// specified; no distribution is used).
std::string randomBytes(size_t count, uint32_t seed) {
  std::mt19937 engine(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

std::string sixteenLogs(const std::string& extra = "") {
  std::string config = "CONFIG = V3R07 A20L07 W2R07\r\nMULTINODE = YES\r\n";
  for (int node = 1; node <= 16; ++node) {
    char line[40];
    std::snprintf(line, sizeof line, "LOGNAME = node%02d.log\r\n", node);
    config += line;
  }
  return config + extra;
}

std::string ignoreNames(int count) {
  std::string config = "CONFIG = A20L07\r\n$IGNORE\r\n";
  for (int i = 0; i < count; ++i) config += "\"Name " + std::to_string(i) + "\"\r\n";
  return config;
}

const std::string kMegabyte(1 << 20, 'x');

std::vector<HostileCase> cases() {
  std::vector<HostileCase> all;
  const std::string ada = call(8, "Ada");

  // NUL bytes: a line that starts with one is skipped; elsewhere the line's
  // text ends there, as a C string's would.
  all.push_back({.name = "NulStartsASkippedConfigurationLine",
                 .files = {{"mdr-201.cnf", std::string("\0HEIGHT = 2\r\nCONFIG = A20L07\r\n", 30)},
                           {"system.log", ada}},
                 .asciiHolds = {row({{"Ada", 20}})}});
  all.push_back(
      {.name = "NulEndsAConfigurationLine",
       .files = {{"mdr-201.cnf", std::string("CONFIG = A20L07\0X9L07\r\n", 23)},
                 {"system.log", ada}},
       .asciiHolds = {"\xC9" + std::string(20, '\xCD') + "\xBB\r\n", row({{"Ada", 20}})}});
  all.push_back({.name = "NulInsideAQuotedName",
                 .files = {{"mdr-201.cnf",
                            std::string("CONFIG = A20L07\r\nBBSNAME = \"Board\0Name\"\r\n", 41)},
                           {"system.log", ada}},
                 .status = 252,
                 .outputEnd = errorText(4, "Bad string definition: BBSNAME = \"Board\n"),
                 .bulletins = false});
  all.push_back({.name = "ConfigurationOfNulBytesOnly",
                 .files = {{"mdr-201.cnf", std::string(1000, '\0')}, {"system.log", ada}},
                 .status = 239,
                 .outputEnd = errorText(17, "No CONFIG string was defined; it must be.\n"),
                 .bulletins = false});
  all.push_back(
      {.name = "NulInALogHidesAHeaderAndCutsAnAlias",
       .files = {{"mdr-201.cnf", "CONFIG = A20L07 B10L07\r\n"},
                 {"system.log",
                  call(8, std::string("Ada\0Lovelace", 12)) +
                      call(9, "Bob", std::string("22-Dec-26 09:06  Alias : Bo\0b\r\n", 31))}},
       .asciiHolds = {row({{"Bob", 20}, {"Bo", 10}})},
       .asciiLacks = {"Ada"}});

  // 0x1A, the old end-of-file mark, is an ordinary byte: a line that starts
  // with it is skipped and reading goes on; in the SysOp's texts it is kept,
  // in a caller's name it is shown as "?".
  all.push_back({.name = "EndOfFileMarkIsAnOrdinaryByte",
                 .files = {{"mdr-201.cnf",
                            "CONFIG = A46L07\r\n\x1A\r\nHEIGHT = 6\r\nBBSNAME = \"A\x1A"
                            "B\"\r\n"},
                           {"system.log", ada + call(9, "Bob\x1A") + "\x1A"}},
                 .asciiHolds = {"Today's Callers to A\x1A"
                                "B, SysOp - .",
                                row({{"Bob?", 46}})},
                 .asciiPages = 2});

  // Lone CR line ends: only LF ends a line, so each file is one line, and a
  // CR ends every text taken from it.
  all.push_back({.name = "LoneCarriageReturnsInTheConfiguration",
                 .files = {{"mdr-201.cnf", "CONFIG = A20L07\rHEIGHT = 6\rLABELS = YES\r"},
                           {"system.log", ada + call(9, "Bob") + call(10, "Cy")}},
                 .asciiLacks = {"\xC7"},  // no separator under labels
                 .asciiPages = 1});
  all.push_back({.name = "LoneCarriageReturnsInALog",
                 .files = {{"mdr-201.cnf", "CONFIG = A20L07 M6R07\r\n"},
                           {"system.log",
                            "22-Dec-26 08:02  Ada online at 2400 baud\r22-Dec-26 08:03  level = "
                            "10\r22-Dec-26 08:10  User offline\r22-Dec-26 09:10  Bob online at "
                            "9600 baud\r"}},
                 .asciiHolds = {row({{"Ada", 20}, {"  2400", 6}})},
                 .asciiLacks = {"Bob"}});

  // A megabyte in one line arrives in pieces of 254 bytes, each a line of its own.
  all.push_back(
      {.name = "MegabyteCommentInTheConfiguration",
       .files = {{"mdr-201.cnf", "# " + kMegabyte + "\r\nCONFIG = A20L07\r\n"},
                 {"system.log", ada}},
       .status = 253,
       .outputEnd = errorText(3, "Bad label definition:\"" + std::string(254, 'x') + "\"\n"),
       .bulletins = false});
  all.push_back(
      {.name = "MegabyteAliasInALog",
       .files = {{"mdr-201.cnf", "CONFIG = A20L07 B80L07\r\n"},
                 {"system.log", call(8, "Ada", "22-Dec-26 08:06  Alias : " + kMegabyte + "\r\n")}},
       .asciiHolds = {row({{"Ada", 20}, {std::string(79, 'x'), 80}})}});

  // A configuration that simply stops.
  all.push_back(
      {.name = "ConfigurationCutInAQuotedString",
       .files = {{"mdr-201.cnf", "CONFIG = A20L07\r\nBBSNAME = \"The Ligh"}, {"system.log", ada}},
       .status = 252,
       .outputEnd = errorText(4, "Bad string definition: BBSNAME = \"The Ligh\n"),
       .bulletins = false});
  all.push_back(
      {.name = "ConfigurationCutInABlockText",
       .files = {{"mdr-201.cnf", "CONFIG = A20L07\r\n$LEVEL\r\n10 = \"Us"}, {"system.log", ada}},
       .status = 252,
       .outputEnd = errorText(4, "Bad string definition: 10 = \"Us\n"),
       .bulletins = false});
  // A layout that ends inside its last field: no alignment is left, no
  // colour is the context colour, one colour digit is that digit and 0.
  all.push_back({.name = "LayoutEndsBeforeItsAlignment",
                 .files = {{"mdr-201.cnf", "CONFIG = A20\r\n"}, {"system.log", ada}},
                 .asciiHolds = {row({{"Ada", 20}})},
                 .ansiHolds = {"\xBA"
                               "Ada  "}});  // drawn in the border's rendition
  all.push_back({.name = "LayoutEndsAfterOneColourDigit",
                 .files = {{"mdr-201.cnf", "CONFIG = A20L1\r\n"}, {"system.log", ada}},
                 .asciiHolds = {row({{"Ada", 20}})},
                 .ansiHolds = {"\xBA\x1B[41;30mAda"}});

  // Sixteen logs: missing ones, an empty one and a directory take no part.
  all.push_back(
      {.name = "SixteenLogsSomeOfWhichDoNotOpen",
       .files = {{"mdr-201.cnf", sixteenLogs()},
                 {"node02.log", call(10, "Two")},
                 {"node05.log", call(9, "Five") + call(11, "Five B")},
                 {"node07.log", ""},
                 {"node16.log", call(9, "Sixteen")}},
       .directories = {"node09.log"},
       .outputHolds = {"System Log Files   : node01.log\n" + std::string(21, ' ') + "node02.log\n",
                       std::string(21, ' ') + "node16.log\nANSI Output File"},
       .asciiHolds = {row({{"  1", 3}, {"Five", 20}, {" 5", 2}}) + "\r\n" +
                      row({{"  2", 3}, {"Sixteen", 20}, {"16", 2}}) + "\r\n" +
                      row({{"  3", 3}, {"Two", 20}, {" 2", 2}}) + "\r\n" +
                      row({{"  4", 3}, {"Five B", 20}, {" 5", 2}}) + "\r\n"}});
  all.push_back(
      {.name = "SeventeenLogs",
       .files = {{"mdr-201.cnf", sixteenLogs("LOGNAME = node17.log\r\n")}},
       .status = 233,
       .outputEnd = errorText(23, "Sorry, this version of MDR can handle only 16 logfiles.\n"),
       .bulletins = false});

  all.push_back(
      {.name = "TenThousandIgnoreNames",
       .files = {{"mdr-201.cnf", ignoreNames(10000)}, {"system.log", ada}},
       .status = 231,
       .outputEnd = errorText(25, "Too many $IGNORE names -- pointer/text table overflow.\n"),
       .bulletins = false});

  // Random bytes around one real call: no error is possible from a log, and
  // the call is found among them.
  std::string noise = randomBytes(kNoiseSize, kNoiseSeed);
  all.push_back({.name = "LogOfRandomBytes",
                 .files = {{"mdr-201.cnf", "CONFIG = A20L07\r\n"},
                           {"system.log",
                            noise.substr(0, 128 * 1024) + "\r\n" + ada + noise.substr(128 * 1024)}},
                 .asciiHolds = {row({{"Ada", 20}})},
                 .asciiPages = 1});

  // A caller's name, alias and file name are the caller's own; their control
  // bytes are shown as "?". An ignore name that holds the raw bytes matches nothing.
  all.push_back(
      {.name = "EscapeSequencesInNamesAndAliases",
       .files = {{"mdr-201.cnf",
                  "CONFIG = A20L07 B12L07 R12L07 S12L07\r\n$IGNORE\r\n\"\x1B[2J\x1B[31mEvil\"\r\n"},
                 {"system.log",
                  "22-Dec-26 08:02  \x1B[2J\x1B[31mEvil online at 2400 baud\r\n"
                  "22-Dec-26 08:02  Alias : \x1B]0;pwned\x07\r\n"
                  "22-Dec-26 08:03  Upload-Z   C:\\UP\\\x1B[5m.ZIP\r\n"
                  "22-Dec-26 08:10  User offline\r\n"}},
       .asciiHolds = {
           row({{"?[2J?[31mEvil", 20}, {"?]0;pwned?", 12}, {"?[5m.ZIP", 12}, {"?[5m.ZIP", 12}})}});

  // Not files at all. Nothing writes to these pipes, so a program that opens
  // one to read waits for ever; they must be refused like a directory.
  all.push_back({.name = "LogThatIsAPipe",
                 .files = {{"mdr-201.cnf", "CONFIG = A20L07\r\n"}},
                 .fifos = {"system.log"},
                 .outputEnd = kNoCallers,
                 .bulletins = false});
  all.push_back({.name = "ConfigurationThatIsAPipe",
                 .fifos = {"mdr-201.cnf"},
                 .status = 251,
                 .outputEnd = errorText(5, "Can't open \"mdr-201.cnf\".\n"),
                 .bulletins = false});
  return all;
}

void expectOwnControlsOnly(const std::string& ansi, const std::string& ascii) {
  EXPECT_EQ(ascii.find('\x1B'), std::string::npos) << "an escape in the ASCII bulletin";
  for (size_t pos = ansi.find('\x1B'); pos != std::string::npos; pos = ansi.find('\x1B', pos + 1)) {
    size_t length = test_support::ownSequenceLength(ansi, pos);
    EXPECT_NE(length, 0u) << "a foreign escape sequence at " << pos << ": "
                          << test_support::visible(ansi.substr(pos, 16));
    if (length == 0) return;
    pos += length - 1;
  }
}

// What the random-bytes case relies on: its noise opens no call of its own.
TEST(HostileNoise, HoldsNoHeaderText) {
  EXPECT_EQ(randomBytes(kNoiseSize, kNoiseSeed).find("online"), std::string::npos);
}

// Test names and failure messages show the case by its name.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, EndsAsItShould) {
  const HostileCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> inputs;
  for (const auto& [name, bytes] : c.files) {
    dir.write(name, bytes);
    inputs.push_back(name);
  }
  for (const std::string& name : c.directories) {
    std::filesystem::create_directory(dir.file(name));
    inputs.push_back(name);
  }
  for (const std::string& name : c.fifos) {
    ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0600), 0);
    inputs.push_back(name);
  }
  // A run that waits for ever would hold up every test after it.
  RunOptions options;
  options.program = "timeout";
  std::vector<std::string> arguments = {"--kill-after=5", "20", MDR_BINARY};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  RunResult run = runMdr(dir.path(), arguments, options);

  ASSERT_NE(run.exitStatus, 124) << "the run did not end within 20 seconds";
  EXPECT_EQ(run.exitStatus, c.status)
      << run.output.substr(run.output.size() > 400 ? run.output.size() - 400 : 0);
  EXPECT_TRUE(endsWith(run.output, c.outputEnd))
      << run.output.substr(run.output.size() > 400 ? run.output.size() - 400 : 0);
  for (const std::string& text : c.outputHolds)
    EXPECT_NE(run.output.find(text), std::string::npos) << text;

  std::vector<std::string> expected = inputs;
  if (c.bulletins) {
    expected.push_back("mdr.ans");
    expected.push_back("mdr.asc");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.list(), expected) << "the files after the run";
  if (!c.bulletins || !dir.exists("mdr.ans") || !dir.exists("mdr.asc")) return;

  std::string ansi = dir.read("mdr.ans");
  std::string ascii = dir.read("mdr.asc");
  expectOwnControlsOnly(ansi, ascii);
  for (const std::string& text : c.asciiHolds)
    EXPECT_NE(ascii.find(text), std::string::npos) << "missing from the ASCII bulletin: " << text;
  for (const std::string& text : c.asciiLacks)
    EXPECT_EQ(ascii.find(text), std::string::npos) << "in the ASCII bulletin: " << text;
  for (const std::string& text : c.ansiHolds)
    EXPECT_NE(ansi.find(text), std::string::npos) << "missing from the ANSI bulletin: " << text;
  if (c.asciiPages >= 0) {
    EXPECT_EQ(std::count(ascii.begin(), ascii.end(), '\x0C'), c.asciiPages);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Hostile, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace mdr::e2e
