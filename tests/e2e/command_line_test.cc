// The command line and the errors before any log is read, through the real binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_support.h"

namespace mdr::e2e {
namespace {

// The underline is 16 raw bytes of 0xC4, one for each character of "Valid Parameters", as a pipe
// receives them. The text ends in a blank line, so an error text can be appended directly.
const std::string kUsage = "Valid Parameters\n" + std::string(16, '\xC4') +
                           "\n"
                           "  /CNF=<configname> [defaults to MDR-201.CNF]\n"
                           "  /LOG=<logname>    [defaults to SYSTEM.LOG]\n"
                           "  /ASC=<asciiname>  [defaults to MDR.ASC]\n"
                           "  /ANS=<ansiname>   [defaults to MDR.ANS]\n\n";

// Names no log: a test passes /LOG= or appends a LOGNAME line, which the closing line break
// allows.
const std::string kConfig = "CONFIG = 1|1A20L0F\r\nCALLDATE = NO\r\n";
const std::string kLog = "22-Dec-26 14:05  Ada Lovelace online at 2400 baud\r\nUser offline\r\n";

TEST(CommandLine, MissingConfigurationFile) {
  TempDir dir;
  dir.write("mdr.ans", "earlier bulletin");
  RunResult run = runMdr(dir.path(), {"/CNF=Missing.Cnf"});
  // The exit status is 256 less the error number: error 5 gives 251, and errors 13 and 14 below
  // give 243 and 242.
  EXPECT_EQ(run.exitStatus, 251);
  EXPECT_TRUE(endsWith(run.output, errorText(5, "Can't open \"Missing.Cnf\".\n"))) << run.output;
  EXPECT_EQ(dir.read("mdr.ans"), "earlier bulletin");
  // The exact listing also rules out a new mdr.asc or a leftover temporary file.
  EXPECT_EQ(dir.list(), std::vector<std::string>{"mdr.ans"});
}

TEST(CommandLine, BannerComesFirst) {
  TempDir dir;
  RunResult run = runMdr(dir.path(), {"/CNF=none.cnf"});
  // With a start position of 0, rfind can match only at the very beginning, so a result of 0 means
  // that the output starts with this text.
  EXPECT_EQ(
      run.output.rfind("Morvenna Dialup Register v2.01 - today's callers bulletin generator\n" +
                           std::string(77, '\xC4') + "\n",
                       0),
      0u);
}

TEST(CommandLine, TooManyParametersAreRefusedBeforeAnyIsExamined) {
  TempDir dir;
  // Several of these five are invalid by themselves; getting error 13 rather than 14 shows that
  // the count is checked first.
  RunResult run = runMdr(dir.path(), {"x", "y", "z", "/CNF=a", "/BAD"});
  EXPECT_EQ(run.exitStatus, 243);
  EXPECT_TRUE(endsWith(run.output,
                       kUsage + errorText(13, "5 parameters given (only 4 parameters exist!).\n")))
      << run.output;
}

TEST(CommandLine, InvalidParameters) {
  const struct {
    std::vector<std::string> parameters;
    // The expected text after "Invalid parameter", counted from 1. A three-letter switch followed
    // by "=" is quoted without its value and in capitals, so "/xyz=file.txt" gives "/XYZ"; the
    // other forms are quoted whole, as typed.
    std::string message;
  } cases[] = {
      {{"/LOGX=a.log"}, "Invalid parameter 1: \"/LOGX=a.log\"\n"},
      {{"/ANS=x", "/log"}, "Invalid parameter 2: \"/log\"\n"},
      {{"/xyz=file.txt"}, "Invalid parameter 1: \"/XYZ\"\n"},
      {{"/CNF=a", "/ASC=b", "-Ans=c", "/abc=Lower"}, "Invalid parameter 4: \"/ABC\"\n"},
      // Only "--help" and "--version", alone and exactly so, are not parameters.
      {{"-help"}, "Invalid parameter 1: \"-help\"\n"},
      {{"/?"}, "Invalid parameter 1: \"/?\"\n"},
      {{"--HELP"}, "Invalid parameter 1: \"--HELP\"\n"},
      {{"--version", "/CNF=mdr-201.cnf"}, "Invalid parameter 1: \"--version\"\n"},
      {{"/CNF=mdr-201.cnf", "--help"}, "Invalid parameter 2: \"--help\"\n"},
  };
  for (const auto& c : cases) {
    // The folder is empty, so even the configuration files named in the cases are missing. Error
    // 14 instead of error 5 shows that parameters are checked before the configuration is opened.
    TempDir dir;
    RunResult run = runMdr(dir.path(), c.parameters);
    EXPECT_EQ(run.exitStatus, 242);
    EXPECT_TRUE(endsWith(run.output, kUsage + errorText(14, c.message))) << run.output;
  }
}

TEST(CommandLine, SwitchesInAnyCaseAndPathsAsTyped) {
  TempDir dir;
  dir.write("My Config.cnf", kConfig);
  dir.write("Calls.Log", kLog);
  RunResult run =
      runMdr(dir.path(), {"-cnf=My Config.cnf", "/Log=Calls.Log", "/ans=Out.Ans", "/ASC=out.asc"});
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(run.output.find("Configuration File : My Config.cnf\n"), std::string::npos);
  EXPECT_NE(run.output.find("System Log File    : Calls.Log\n"), std::string::npos);
  EXPECT_NE(run.output.find("ANSI Output File   : Out.Ans\n"), std::string::npos);
  EXPECT_NE(run.output.find("ASCII Output File  : out.asc\n"), std::string::npos);
  EXPECT_TRUE(endsWith(run.output, "\nSuccessful completion.\n"));
  // Where file names are case-sensitive, this fails if the path's case was changed on the way.
  EXPECT_TRUE(dir.exists("Out.Ans"));
  EXPECT_TRUE(dir.exists("out.asc"));
}

// Runs, in dir/work, a copy of the program in dir/bin beside a configuration
// whose log is dir/work/system.log.
RunResult runCopyBesideItsConfiguration(const TempDir& dir,
                                        const std::vector<std::string>& parameters) {
  std::filesystem::path copy = dir.file("bin") / std::filesystem::path(testProgram()).filename();
  // copy_file does not create the folder it copies into, so bin must exist first.
  std::filesystem::create_directories(dir.file("bin"));
  std::filesystem::copy_file(testProgram(), copy);
  dir.write("bin/mdr-201.cnf", kConfig + "LOGNAME = system.log\r\n");
  dir.write("work/system.log", kLog);
  // The copy is not the program under test by name, so its launcher is spelled out.
  std::vector<std::string> words = testLauncher();
  words.push_back(copy.string());
  words.insert(words.end(), parameters.begin(), parameters.end());
  RunOptions options;
  // With a launcher, its first word is the program and the copy's path becomes an argument;
  // without one, the copy itself is the program. Either way it differs from testProgram() and
  // `launched` stays false, so runMdr does not put the launcher in front a second time. The list
  // is never empty, since the copy's path was added.
  options.program = words.front();
  return runMdr(dir.file("work"), std::vector<std::string>(words.begin() + 1, words.end()),
                options);
}

TEST(CommandLine, TheDefaultConfigurationLivesBesideTheProgram) {
  TempDir dir;
  RunResult run = runCopyBesideItsConfiguration(dir, {});
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  // The Windows build names the folder the Windows way.
  std::string expected =
      testingWindowsBuild() ? "\\bin\\mdr-201.cnf\n"
                            : "Configuration File : " + dir.file("bin").string() + "/mdr-201.cnf\n";
  EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
  // The bulletins belong in the working folder, not beside the configuration in bin.
  EXPECT_TRUE(dir.exists("work/mdr.ans"));
  EXPECT_TRUE(dir.exists("work/mdr.asc"));
}

// The banner as the program prints it: what stands before an error's message.
std::string banner() {
  TempDir dir;
  std::string output = runMdr(dir.path(), {"/CNF=missing.cnf"}).output;
  // The cut falls before the line break that leads into the error, so the banner keeps its own
  // closing blank line. If the marker were not found, substr would return the whole output.
  return output.substr(0, output.find("\nMDR Error"));
}

TEST(CommandLine, HelpAndVersionPrintAndReadNothing) {
  const std::string expectedBanner = banner();
  ASSERT_TRUE(endsWith(expectedBanner, "\n\n")) << expectedBanner;
  const struct {
    std::string parameter;
    std::string output;
  } cases[] = {
      {"--help", expectedBanner + kUsage},
      {"--version", expectedBanner},
  };
  for (const auto& c : cases) {
    // Beside a configuration that a run would read and make bulletins from.
    TempDir dir;
    RunResult run = runCopyBesideItsConfiguration(dir, {c.parameter});
    EXPECT_EQ(run.exitStatus, 0) << c.parameter;
    // Compares the whole output, so a single extra line, such as the name of the configuration
    // file, fails the test.
    EXPECT_EQ(run.output, c.output) << c.parameter;
    EXPECT_FALSE(dir.exists("work/mdr.ans") || dir.exists("work/mdr.asc")) << c.parameter;
  }
}

}  // namespace
}  // namespace mdr::e2e
