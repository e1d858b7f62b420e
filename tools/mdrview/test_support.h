// What several of mdrview's tests share: the sample bulletins, the text a
// screen, an ASCII page or standard output holds, and the HTML checker. The
// scratch directory and the runner are those of every test program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "screen.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace mdrview::testing {

using test_support::ProgramRun;
using test_support::TempDir;

// The sample bulletins' table and page size.
constexpr int kSampleWidth = 32;
constexpr int kSampleHeight = 8;

// The bytes of a file in testdata/.
std::string readTestData(const std::string& name);

// The lines of `screen` as UTF-8, without blanks at their ends and without
// empty lines at the bottom.
std::vector<std::string> screenLines(const Screen& screen);

// The lines of one page of an ASCII bulletin (0x01 already cut off) in UTF-8,
// trimmed the same way. `width` 0 means lines end with CR LF; otherwise lines
// have no ends and are `width` columns each.
std::vector<std::string> asciiPageLines(const std::string& page, int width);

// Standard output cut into pages of `height` lines, each trimmed the same way.
std::vector<std::vector<std::string>> outputPages(const std::string& output, int height);

// Runs `command` (program first) with `input` as standard input, so that it
// never reads the terminal the tests may run in, and waits for it.
ProgramRun runProgram(const std::vector<std::string>& command, const std::string& input = "");

// What html_check.py makes of an HTML file.
struct HtmlCheck {
  int exitStatus = -1;
  std::vector<std::vector<std::string>> pages;  // each page's text lines, trimmed
  std::vector<std::string> cells;               // "FG BG BLINK" for each cell asked for
  std::string errors;
};

// Checks `file` and reads its text and the colours of `cells` ("page,row,column").
HtmlCheck checkHtml(const std::filesystem::path& file, const std::vector<std::string>& cells = {});

}  // namespace mdrview::testing
