// The built mdrview run as a SysOp runs it.
#include <gtest/gtest.h>

#include <sstream>

#include "app.h"
#include "bulletin.h"
#include "test_support.h"

namespace mdrview {
namespace {

using testing::Finished;
using testing::runProgram;

std::string sample(const std::string& name) {
  return std::string(MDRVIEW_TESTDATA) + "/" + name;
}

Finished mdrview(std::vector<std::string> arguments, const std::string& input = "") {
  arguments.insert(arguments.begin(), MDRVIEW_BINARY);
  return runProgram(arguments, input);
}

// Standard output cut into pages of `height` lines, each trimmed as the ASCII pages are.
std::vector<std::vector<std::string>> outputPages(const std::string& out, int height) {
  std::vector<std::vector<std::string>> pages;
  std::istringstream lines(out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (count++ % height == 0) pages.emplace_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    pages.back().push_back(line);
  }
  for (auto& page : pages) {
    while (!page.empty() && page.back().empty()) page.pop_back();
  }
  return pages;
}

TEST(Mdrview, HelpAndVersion) {
  Finished help = mdrview({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_TRUE(help.out.starts_with("usage: mdrview "));
  EXPECT_NE(help.out.find("--html OUT"), std::string::npos);
  EXPECT_EQ(help.err, "");
  Finished version = mdrview({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_TRUE(version.out.starts_with("mdrview ")) << version.out;
}

TEST(Mdrview, BadCommandLinesExitWithTwo) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"--bogus", "x.ans"}, {"--width", "x", "a"}, {"a.ans", "b.ans"}}) {
    Finished finished = mdrview(arguments);
    EXPECT_EQ(finished.exitStatus, 2);
    EXPECT_TRUE(finished.err.starts_with("mdrview: ")) << finished.err;
    EXPECT_NE(finished.err.find("\nusage: mdrview "), std::string::npos) << finished.err;
    EXPECT_EQ(finished.out, "");
  }
}

TEST(Mdrview, FilesThatCannotBeReadOrWrittenExitWithOne) {
  testing::TempDir directory;
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"/nonexistent/callers.ans"}, "mdrview: cannot read /nonexistent/callers.ans"},
      {{directory.file("").string()}, "mdrview: cannot read"},
      {{"--html", "/nonexistent/x.html", sample("callers.asc")}, "mdrview: cannot write"},
      {{"--png", "/nonexistent/x", sample("callers.asc")}, "mdrview: cannot write"},
      {{"/dev/null"}, "mdrview: /dev/null holds no bulletin page"},
  };
  for (const Case& c : cases) {
    Finished finished = mdrview(c.arguments);
    EXPECT_EQ(finished.exitStatus, 1) << c.message;
    EXPECT_TRUE(finished.err.starts_with(c.message)) << finished.err;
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
    std::vector<std::string> arguments = {"--plain", "--height", "8", sample(c.file)};
    arguments.insert(arguments.begin(), c.options.begin(), c.options.end());
    Finished finished = mdrview(arguments, "\n");
    ASSERT_EQ(finished.exitStatus, 0) << finished.err;
    Bulletin ascii = splitBulletin(testing::readTestData(c.ascii));
    std::vector<std::vector<std::string>> pages = outputPages(finished.out, testing::kSampleHeight);
    ASSERT_EQ(pages.size(), ascii.pages.size()) << c.file;
    for (size_t page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(pages[page], testing::asciiPageLines(ascii.pages[page], c.asciiWidth))
          << c.file << " page " << page + 1;
    }
  }
}

TEST(Mdrview, ColouredOutputAndDefaultHeight) {
  Finished finished = mdrview({sample("callers-fancy.ans")});
  ASSERT_EQ(finished.exitStatus, 0) << finished.err;
  EXPECT_NE(finished.out.find("\x1b[0;44;93m Today's callers     Page 2/3 "), std::string::npos);
  EXPECT_NE(finished.out.find("\x1b[0;5;40;93m-- Press Enter"), std::string::npos);
  EXPECT_EQ(std::count(finished.out.begin(), finished.out.end(), '\n'), 3 * 24);
}

TEST(Mdrview, WritesHtmlAndOnePictureAPage) {
  testing::TempDir directory;
  Finished finished = mdrview({"--html", directory.file("today.html").string(), "--png",
                               directory.file("today.png").string(), "--title", "Today & now",
                               sample("callers-fancy.ans")});
  ASSERT_EQ(finished.exitStatus, 0) << finished.err;
  EXPECT_EQ(finished.out, "");
  std::string html = directory.read("today.html");
  EXPECT_NE(html.find("<title>Today &amp; now</title>"), std::string::npos);
  EXPECT_NE(html.find("id=\"page-3\""), std::string::npos);
  for (const char* name : {"today-1.png", "today-2.png", "today-3.png"}) {
    EXPECT_TRUE(directory.read(name).starts_with("\x89PNG\r\n\x1a\n")) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(directory.file("today.png")));
}

TEST(Mdrview, InProcessTerminalWaitsForEnter) {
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
