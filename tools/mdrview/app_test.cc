// The built mdrview run as a SysOp runs it.
#include <gtest/gtest.h>

#include "app.h"
#include "bulletin.h"
#include "test_support.h"

namespace mdrview {
namespace {

using testing::outputPages;
using testing::ProgramRun;
using testing::runProgram;

std::string sample(const std::string& name) {
  return std::string(MDRVIEW_TESTDATA) + "/" + name;
}

// The program's own path goes in front of the arguments, and the run yields exit status, output
// and errors as separate results.
ProgramRun mdrview(std::vector<std::string> arguments, const std::string& input = "") {
  arguments.insert(arguments.begin(), MDRVIEW_BINARY);
  return runProgram(arguments, input);
}

TEST(Mdrview, HelpAndVersion) {
  ProgramRun help = mdrview({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_TRUE(help.output.starts_with("usage: mdrview "));
  EXPECT_NE(help.output.find("--html OUT"), std::string::npos);
  EXPECT_EQ(help.errors, "");
  ProgramRun version = mdrview({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_TRUE(version.output.starts_with("mdrview ")) << version.output;
}

TEST(Mdrview, BadCommandLinesExitWithTwo) {
  // The four command lines fail at different points of parseOptions: no file, an unknown option, a
  // width that is no number, and two files. In each case the usage text must follow the message on
  // a new line, and standard output must stay empty.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"--bogus", "x.ans"}, {"--width", "x", "a"}, {"a.ans", "b.ans"}}) {
    ProgramRun finished = mdrview(arguments);
    EXPECT_EQ(finished.exitStatus, 2);
    EXPECT_TRUE(finished.errors.starts_with("mdrview: ")) << finished.errors;
    EXPECT_NE(finished.errors.find("\nusage: mdrview "), std::string::npos) << finished.errors;
    EXPECT_EQ(finished.output, "");
  }
}

TEST(Mdrview, FilesThatCannotBeReadOrWrittenExitWithOne) {
  testing::TempDir directory;
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Only the start of each message is compared, since the system's own error text follows it.
  // Reading /dev/null succeeds but gives no bytes, so it gets past readFile and fails for having
  // no pages.
  const std::vector<Case> cases = {
      {{"/nonexistent/callers.ans"}, "mdrview: cannot read /nonexistent/callers.ans"},
      {{directory.file("").string()}, "mdrview: cannot read"},
      {{"--html", "/nonexistent/x.html", sample("callers.asc")}, "mdrview: cannot write"},
      {{"--png", "/nonexistent/x", sample("callers.asc")}, "mdrview: cannot write"},
      {{"/dev/null"}, "mdrview: /dev/null holds no bulletin page"},
  };
  for (const Case& c : cases) {
    ProgramRun finished = mdrview(c.arguments);
    EXPECT_EQ(finished.exitStatus, 1) << c.message;
    EXPECT_TRUE(finished.errors.starts_with(c.message)) << finished.errors;
  }
}

// Not a terminal: every page at once, nothing read from standard input.
TEST(Mdrview, PlainOutputShowsEveryAsciiPage) {
  struct Case {
    const char* file;
    const char* ascii;
    int asciiWidth;
    std::vector<std::string> options;
  };
  for (const Case& c :
       {Case{"callers-fancy.ans", "callers.asc", 0, {}},
        Case{"callers-plain.ans", "callers.asc", 0, {}}, Case{"callers.asc", "callers.asc", 0, {}},
        Case{"noeol.ans", "noeol.asc", testing::kSampleWidth, {"--width", "32"}}}) {
    // The height is given because the default would be 24 lines. A file without line ends also
    // needs its width given, or it would be played at 80 columns.
    std::vector<std::string> arguments = {"--plain", "--height", "8", sample(c.file)};
    arguments.insert(arguments.begin(), c.options.begin(), c.options.end());
    ProgramRun finished = mdrview(arguments, "\n");
    ASSERT_EQ(finished.exitStatus, 0) << finished.errors;
    Bulletin ascii = splitBulletin(testing::readTestData(c.ascii));
    std::vector<std::vector<std::string>> pages =
        outputPages(finished.output, testing::kSampleHeight);
    // This has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(pages.size(), ascii.pages.size()) << c.file;
    for (size_t page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(pages[page], testing::asciiPageLines(ascii.pages[page], c.asciiWidth))
          << c.file << " page " << page + 1;
    }
  }
}

TEST(Mdrview, ColouredOutputAndDefaultHeight) {
  ProgramRun finished = mdrview({sample("callers-fancy.ans")});
  ASSERT_EQ(finished.exitStatus, 0) << finished.errors;
  // The codes read as 0 for reset, 44 for a blue background and 93 for bright yellow; in the
  // prompt below, 5 is blink and 40 a black background.
  EXPECT_NE(finished.output.find("\x1b[0;44;93m Today's callers     Page 2/3 "), std::string::npos);
  EXPECT_NE(finished.output.find("\x1b[0;5;40;93m-- Press Enter"), std::string::npos);
  // Three pages of the default 24 lines make 72 line ends, so blank rows at the foot of a screen
  // are written too.
  EXPECT_EQ(std::count(finished.output.begin(), finished.output.end(), '\n'), 3 * 24);
}

TEST(Mdrview, WritesHtmlAndOnePictureAPage) {
  testing::TempDir directory;
  ProgramRun finished = mdrview({"--html", directory.file("today.html").string(), "--png",
                                 directory.file("today.png").string(), "--title", "Today & now",
                                 sample("callers-fancy.ans")});
  ASSERT_EQ(finished.exitStatus, 0) << finished.errors;
  // Writing files replaces the display, so nothing may reach standard output.
  EXPECT_EQ(finished.output, "");
  std::string html = directory.read("today.html");
  EXPECT_NE(html.find("<title>Today &amp; now</title>"), std::string::npos);
  EXPECT_NE(html.find("id=\"page-3\""), std::string::npos);
  for (const char* name : {"today-1.png", "today-2.png", "today-3.png"}) {
    EXPECT_TRUE(directory.read(name).starts_with("\x89PNG\r\n\x1a\n")) << name;
  }
  // With three pages the names carry numbers, and the name as given must not be written as well.
  EXPECT_FALSE(std::filesystem::exists(directory.file("today.png")));
}

// Calls runMdrview directly so that outIsTerminal can be set to true without a real terminal,
// which sends the pages through the Pager.
TEST(Mdrview, InProcessTerminalWaitsForEnter) {
  // The empty line moves on from page 1 to page 2, and "q" then stops before page 3.
  std::istringstream in("\nq\n");
  std::ostringstream out, err;
  Console console{out, err, in, true};
  EXPECT_EQ(runMdrview({"--plain", "-H", "8", sample("callers.asc")}, console), 0);
  // Two pages shown, then "q" ended it.
  std::string shown = out.str();
  EXPECT_NE(shown.find("Page 2/3"), std::string::npos);
  EXPECT_EQ(shown.find("Page 3/3"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace mdrview
