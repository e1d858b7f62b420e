// What the console shows: a terminal that shows UTF-8 gets the program's own
// texts as box drawing, while the user's paths, and whatever goes to a pipe
// or a file, keep their bytes.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace mdr::e2e {
namespace {

const std::string kBanner = "Morvenna Dialup Register v2.01 - today's callers bulletin generator\n";
const std::string kRule = repeat('\xC4', 77);

// `length` counts characters, not bytes: each takes three bytes in UTF-8, so a rule of 77 is 231
// bytes long.
std::string boxDrawingRule(size_t length) {
  std::string rule;
  for (size_t i = 0; i < length; ++i) rule += "\xE2\x94\x80";  // U+2500
  return rule;
}

TEST(Console, TheRuleIsBoxDrawingOnlyInATerminalThatShowsUtf8) {
  MDR_SKIP_UNDER_LAUNCHER("a pseudo-terminal");
  // LC_ALL overrides LC_CTYPE, which overrides LANG, and an empty setting counts as unset. The
  // cases that rely on LANG therefore blank the other two, or an inherited value would decide. The
  // last case has a UTF-8 locale but a pipe, and must still get raw bytes.
  const struct {
    bool terminal;
    std::vector<std::string> locale;
    bool utf8;
  } cases[] = {
      {true, {"LC_ALL=C.UTF-8"}, true},   {true, {"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8"}, true},
      {true, {"LC_ALL=C"}, false},        {true, {"LC_ALL=", "LC_CTYPE=", "LANG="}, false},
      {false, {"LC_ALL=C.UTF-8"}, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    RunOptions options;
    options.terminal = c.terminal;
    options.environment = c.locale;
    // The path is the user's: it keeps its byte 0xC4 whatever the console.
    RunResult run = runMdr(dir.path(), {"/CNF=caf\xC4.cnf"}, options);
    std::string rule = c.utf8 ? boxDrawingRule(77) : kRule;
    SCOPED_TRACE(testing::Message() << "terminal " << c.terminal << ", " << c.locale.back());
    EXPECT_EQ(run.exitStatus, 251);
    EXPECT_EQ(run.output.rfind(kBanner + rule + "\n", 0), 0u) << run.output;
    // The path holds the same byte as the rule, so converting every 0xC4 in the output would fail
    // here.
    EXPECT_TRUE(endsWith(run.output, errorText(5, "Can't open \"caf\xC4.cnf\".\n"))) << run.output;
  }
}

TEST(Console, TheUsageTextIsUnderlinedInBoxDrawingToo) {
  MDR_SKIP_UNDER_LAUNCHER("a pseudo-terminal");
  TempDir dir;
  RunOptions options;
  options.terminal = true;
  options.environment = {"LC_ALL=C.UTF-8"};
  RunResult run = runMdr(dir.path(), {"--help"}, options);
  EXPECT_EQ(run.exitStatus, 0);
  // The UTF-8 form of U+2500 is E2 94 80, so a 0xC4 anywhere would be a piece of rule left
  // unconverted.
  EXPECT_EQ(run.output.find('\xC4'), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\n\nValid Parameters\n" + boxDrawingRule(16) +
                            "\n  /CNF=<configname> [defaults to MDR-201.CNF]\n"),
            std::string::npos)
      << run.output;
}

TEST(Console, AWholeRunInATerminalWritesTheSameBulletins) {
  MDR_SKIP_UNDER_LAUNCHER("a pseudo-terminal");
  TempDir dir;
  dir.write("mdr-201.cnf", "CONFIG = 1|1A20L0F\r\nCALLDATE = NO\r\n");
  // The name is split into two literals because "d" is a hex digit and would otherwise be read as
  // part of the \x9A escape.
  dir.write(
      "n\x9A"
      "d.log",
      "22-Dec-26 14:05  Ada Lovelace online at 2400 baud\r\nUser offline\r\n");
  const std::vector<std::string> parameters = {"/CNF=mdr-201.cnf",
                                               "/LOG=n\x9A"
                                               "d.log"};
  RunOptions options;
  // Both runs get the same locale, so the terminal is the only difference between them.
  options.environment = {"LC_ALL=C.UTF-8"};
  RunResult piped = runMdr(dir.path(), parameters, options);
  ASSERT_EQ(piped.exitStatus, 0) << piped.output;
  // Read now, because the second run writes to the same two files.
  const std::string bulletins = dir.read("mdr.ans") + dir.read("mdr.asc");

  options.terminal = true;
  RunResult shown = runMdr(dir.path(), parameters, options);
  ASSERT_EQ(shown.exitStatus, 0) << shown.output;
  EXPECT_EQ(dir.read("mdr.ans") + dir.read("mdr.asc"), bulletins);

  // Only the rule differs; the log's name keeps its byte 0x9A.
  std::string expected = piped.output;
  // The 77 raw bytes give way to 231 bytes of UTF-8. If the piped output lacked the rule, find
  // would return npos and replace would throw.
  expected.replace(expected.find(kRule), kRule.size(), boxDrawingRule(77));
  EXPECT_EQ(shown.output, expected);
  EXPECT_NE(shown.output.find("System Log File    : n\x9A"
                              "d.log\n"),
            std::string::npos);
}

}  // namespace
}  // namespace mdr::e2e
