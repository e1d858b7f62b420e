// Whole runs in-process, in one thread, on files in memory. The input is
//   one byte of options, a configuration, then up to 16 logs, each after kLogMarker;
// the bulletins a run leaves must keep the promises every bulletin keeps:
// only the program's own control bytes and escape sequences, pages no longer
// than HEIGHT and full but for the last, lines as wide as the table, nothing
// left behind by a failed run, no file left open. Where the first byte asks,
// the same input is then run once more with the output pass reading the logs
// from the top, and must leave exactly the same files and messages.
// check_fuzz runs mdrcheck on the same inputs.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/fatal.h"
#include "common/line_reader.h"
#include "common/memory_file_system.h"
#include "common/settings.h"
#include "config/command_line.h"
#include "config/config_reader.h"
#include "config/string_blocks.h"
#include "config/text_stores.h"
#include "fuzz_support.h"
#include "layout/column_layout.h"
#include "run/run.h"
#include "support/ansi_sequences.h"
#include "support/text.h"
#include "whole_runs.h"

namespace {

using mdr::fuzz::Expected;
using mdr::fuzz::fail;
using mdr::fuzz::Outcome;

// Threads of their own are threads_fuzz's: here every run works in one.
constexpr mdr::Concurrency kOneThread{1};

constexpr char kEscape = '\x1B';

// Option bit of the first byte: the run is made a second time, with the
// output pass reading the logs from the top. Only where the input asks: the
// second run doubles what an execution costs, and the fuzzer keeps inputs
// either way round.
constexpr uint8_t kAgainFromTheTop = 0x04;

void checkEscapes(std::string_view ansi) {
  for (size_t pos = 0; pos < ansi.size();) {
    if (ansi[pos] != kEscape) {
      ++pos;
      continue;
    }
    size_t length = test_support::ownSequenceLength(ansi, pos);
    if (length == 0)
      fail("an escape sequence the program never writes at " + std::to_string(pos) + ": " +
           test_support::visible(ansi.substr(pos, 24)));
    pos += length;
  }
}

// The ANSI file as a terminal without colour shows it: escapes gone, a cursor
// forward turned back into its blanks.
std::string withoutEscapes(std::string_view ansi) {
  std::string plain;
  for (size_t pos = 0; pos < ansi.size();) {
    if (ansi[pos] != kEscape) {
      plain += ansi[pos++];
      continue;
    }
    size_t length = test_support::ownSequenceLength(ansi, pos);
    if (ansi[pos + length - 1] == 'C')
      plain.append(std::stoul(std::string(ansi.substr(pos + 2, length - 3))), ' ');
    pos += length;
  }
  return plain;
}

void checkControlBytes(std::string_view ascii, const std::set<char>& configControls) {
  static const std::set<char> own = {'\x01', '\x05', '\x0C', '\r', '\n'};
  for (size_t pos = 0; pos < ascii.size(); ++pos) {
    char c = ascii[pos];
    if (static_cast<unsigned char>(c) >= 0x20 || own.count(c) || configControls.count(c)) continue;
    fail("a control byte in the ASCII bulletin at " + std::to_string(pos) + ": " +
         test_support::visible(ascii.substr(pos, 24)));
  }
}

// The pages of the ASCII file: 0x05, then each page from 0x0C to 0x01.
std::vector<std::string_view> asciiPages(std::string_view ascii) {
  if (ascii.empty() || ascii[0] != '\x05') fail("the ASCII bulletin does not start with 0x05");
  std::vector<std::string_view> pages;
  for (size_t pos = 1; pos < ascii.size();) {
    if (ascii[pos] != '\x0C') fail("bytes between pages at " + std::to_string(pos));
    size_t end = ascii.find('\x01', pos);
    if (end == std::string_view::npos) fail("a page without its closing 0x01");
    std::string_view page = ascii.substr(pos + 1, end - pos - 1);
    if (page.find_first_of(std::string_view("\x05\x0C", 2)) != std::string_view::npos)
      fail("a 0x05 or 0x0C inside a page");
    pages.push_back(page);
    pos = end + 1;
  }
  if (pages.empty()) fail("an ASCII bulletin without a page");
  return pages;
}

// Every page holds at most HEIGHT lines, every page but the last exactly
// HEIGHT, and every line but the prompt is as wide as the table.
void checkPageLines(const std::vector<std::string_view>& pages, int height, uint64_t width) {
  for (size_t k = 0; k < pages.size(); ++k) {
    std::vector<std::string_view> lines;
    std::string_view rest = pages[k];
    for (size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
      lines.push_back(rest.substr(0, end));
      rest.remove_prefix(end + 2);
    }
    if (!rest.empty()) lines.push_back(rest);  // the prompt of a page that goes on
    std::string where = "page " + std::to_string(k + 1) + " of " + std::to_string(pages.size());
    if (lines.size() > static_cast<size_t>(height))
      fail(where + " has " + std::to_string(lines.size()) + " lines, HEIGHT " +
           std::to_string(height));
    if (k + 1 < pages.size() && lines.size() != static_cast<size_t>(height))
      fail(where + " is not full: " + std::to_string(lines.size()) + " lines");
    if (lines.empty() || lines.back().find("[ENTER]") == std::string_view::npos)
      fail(where + " does not end with its prompt");
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].size() != width)
        fail(where + ", line " + std::to_string(i + 1) + " is " + std::to_string(lines[i].size()) +
             " wide, the table " + std::to_string(width));
  }
}

void checkBulletins(const Expected& expected, std::string_view config,
                    const std::optional<std::string>& ansi,
                    const std::optional<std::string>& ascii) {
  std::set<char> controls;
  for (char c : config)
    if (static_cast<unsigned char>(c) < 0x20) controls.insert(c);
  const bool configHasEscape = controls.count(kEscape) > 0;
  // Line ends and tabs of the configuration never reach a bulletin as a page
  // break or a line end; any other control byte might, in the SysOp's own texts.
  bool plainConfig = true;
  for (char c : controls) plainConfig = plainConfig && (c == '\r' || c == '\n' || c == '\t');
  const mdr::Settings& settings = expected.settings;

  if (ansi) {
    if (ansi->empty() || (*ansi)[0] != '\x05') fail("the ANSI bulletin does not start with 0x05");
    if (!configHasEscape) checkEscapes(*ansi);
  }
  if (!ascii) return;
  if (!configHasEscape && ascii->find(kEscape) != std::string::npos)
    fail("an escape in the ASCII bulletin at " + std::to_string(ascii->find(kEscape)));
  checkControlBytes(*ascii, controls);
  if (!plainConfig) return;

  std::vector<std::string_view> pages = asciiPages(*ascii);
  if (settings.asciiCr)
    checkPageLines(pages, settings.height, mdr::ColumnLayout(settings.layout).totalWidth());
  if (!ansi) return;
  size_t ansiPages = 0;
  for (char c : *ansi) ansiPages += c == '\x01';
  if (ansiPages != pages.size()) fail("the two bulletins differ in their number of pages");
  if (!settings.fancy && settings.ansiCr == settings.asciiCr) {
    // Without the repainting of later pages both files hold the same characters.
    std::string plainAscii;
    for (char c : *ascii)
      if (c != '\x0C') plainAscii += c;
    if (withoutEscapes(*ansi) != plainAscii) fail("the ANSI bulletin's characters differ");
  }
}

// Whether a run with these settings opens one of its logs.
bool readsALog(const Expected& expected) {
  if (expected.configError) return false;
  for (const std::string& path : expected.settings.logPaths)
    if (expected.inputs.count(path)) return true;
  return false;
}

void checkOutcome(const Outcome& outcome, const Expected& expected, std::string_view config) {
  const std::set<std::string>& inputs = expected.inputs;
  const int status = outcome.status;
  const std::string& output = outcome.output;
  std::set<std::string> left;
  for (const auto& [name, bytes] : outcome.files) left.insert(name);
  if (status != 0) {
    if (output.find("\nMDR Error " + std::to_string(256 - status) + ": ") == std::string::npos)
      fail("exit status " + std::to_string(status) + " without its message");
    if (left != inputs) fail("a failed run left a bulletin behind");
    if (expected.configError && mdr::exitStatusFor(*expected.configError) != status)
      fail("the run failed otherwise than its configuration");
    return;
  }
  if (expected.configError) fail("a configuration that fails to read gave a successful run");
  const bool noLog =
      test_support::endsWith(output, "\nSuccessful completion [but no callers found].\n");
  if (!noLog && !test_support::endsWith(output, "\nSuccessful completion.\n"))
    fail("a successful run without its message");
  const mdr::Settings& settings = expected.settings;
  if (noLog && !settings.blankLog) {
    if (left != inputs) fail("a bulletin was written although no log opened");
    return;
  }
  std::set<std::string> made = inputs;
  if (settings.ansiEnabled) made.insert(settings.ansiPath);
  if (settings.asciiEnabled) made.insert(settings.asciiPath);
  // The bulletins and nothing else: a temporary file left beside them is a fault.
  if (left != made) fail("the files after the run are not the inputs and the bulletins");
  // When both name one file, the ASCII bulletin is the one that stays.
  std::optional<std::string> ansi;
  if (settings.ansiEnabled && !(settings.asciiEnabled && settings.asciiPath == settings.ansiPath))
    ansi = mdr::fuzz::fileOf(outcome, settings.ansiPath);
  std::optional<std::string> ascii;
  if (settings.asciiEnabled) ascii = mdr::fuzz::fileOf(outcome, settings.asciiPath);
  checkBulletins(expected, config, ansi, ascii);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<mdr::fuzz::RunInput> input = mdr::fuzz::readRunInput(data, size);
  if (!input) return 0;
  const Expected expected = mdr::fuzz::readExpected(*input);
  const Outcome outcome = mdr::fuzz::runOnce(*input, {kOneThread, false});
  checkOutcome(outcome, expected, input->config);
  // Reading the logs from the top in the output pass gives the same run. A
  // run that stops at its configuration, or finds none of its logs, never
  // reaches the logs, and the second would only repeat it.
  if (!(input->flags & kAgainFromTheTop) || !readsALog(expected)) return 0;
  const Outcome fromTheTop = mdr::fuzz::runOnce(*input, {kOneThread, true});
  if (fromTheTop.status != outcome.status) fail("from the top the run ends otherwise");
  if (fromTheTop.output != outcome.output) fail("from the top the run prints otherwise");
  if (fromTheTop.files != outcome.files) fail("from the top the run leaves other files");
  return 0;
}
