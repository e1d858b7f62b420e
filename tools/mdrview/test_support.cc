/*
 * Brings the different outputs to one form, lists of UTF-8 lines without trailing blanks, so that
 * a screen, an ASCII page, standard output and checked HTML can be compared with ==. Each reader
 * cuts its input into lines first and calls trimLines last.
 */
#include "test_support.h"

#include <algorithm>
#include <sstream>

#include "cp437.h"
#include "support/files.h"
#include "utf8.h"

namespace mdrview::testing {
namespace {

// Spaces go first, so that a line of nothing but spaces is empty by the time the bottom lines are
// dropped. Empty lines between others stay: "ab ", "", "c", "  " becomes "ab", "", "c".
void trimLines(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

std::string fromCp437(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

}  // namespace

std::string readTestData(const std::string& name) {
  return test_support::readFile(std::filesystem::path(MDRVIEW_TESTDATA) / name);
}

std::vector<std::string> screenLines(const Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < screen.height(); ++row) {
    std::string line;
    for (int column = 0; column < screen.width(); ++column) {
      appendUtf8(line, screen.at(row, column).character);
    }
    lines.push_back(line);
  }
  trimLines(lines);
  return lines;
}

std::vector<std::string> asciiPageLines(const std::string& page, int width) {
  std::string_view rest(page);
  if (!rest.empty() && rest.front() == '\f') rest.remove_prefix(1);
  std::vector<std::string> lines;
  while (!rest.empty()) {
    // With width 32, 70 bytes give lines of 32, 32 and 6. With width 0, a last line without CR LF
    // makes find return npos, and min turns that into the rest of the page.
    size_t end = width > 0 ? std::min<size_t>(static_cast<size_t>(width), rest.size())
                           : std::min(rest.find("\r\n"), rest.size());
    lines.push_back(fromCp437(rest.substr(0, end)));
    rest.remove_prefix(end);
    // Whatever is left here starts with the CR LF that ended the line.
    if (width == 0 && !rest.empty()) rest.remove_prefix(2);
  }
  trimLines(lines);
  return lines;
}

std::vector<std::vector<std::string>> outputPages(const std::string& output, int height) {
  std::vector<std::vector<std::string>> pages;
  std::istringstream lines(output);
  std::string line;
  for (int count = 0; std::getline(lines, line); ++count) {
    if (count % height == 0) pages.emplace_back();
    pages.back().push_back(line);
  }
  // Trimming waits until the pages are cut, because blank lines count towards the height.
  for (auto& page : pages) trimLines(page);
  return pages;
}

ProgramRun runProgram(const std::vector<std::string>& command, const std::string& input) {
  return test_support::runProgram(command, {.input = input});
}

HtmlCheck checkHtml(const std::filesystem::path& file, const std::vector<std::string>& cells) {
  std::vector<std::string> command = {MDRVIEW_PYTHON, MDRVIEW_HTML_CHECK, file.string()};
  command.insert(command.end(), cells.begin(), cells.end());
  ProgramRun run = runProgram(command);
  HtmlCheck checked{run.exitStatus, {}, {}, run.errors};
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("page ")) {
      checked.pages.emplace_back();
    } else if (line.starts_with("text ") && !checked.pages.empty()) {
      // Text before the first "page " line has no page to go to and is skipped.
      checked.pages.back().push_back(line.substr(5));
    } else if (line.starts_with("cell ")) {
      // Skips the word after "cell ", so "cell 2,2,0 #0000AA #000000 0" leaves "#0000AA #000000
      // 0". Without a second space, npos + 1 is 0 and the whole line is kept.
      checked.cells.push_back(line.substr(line.find(' ', 5) + 1));
    }
  }
  for (auto& page : checked.pages) trimLines(page);
  return checked;
}

}  // namespace mdrview::testing
