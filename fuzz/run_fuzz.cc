// Whole runs in-process. The input is
//   one byte of options, a configuration, then up to 16 logs, each after kMarker;
// the run takes place in a scratch directory, and the bulletins it leaves must
// keep the promises every bulletin keeps: only the program's own control bytes
// and escape sequences, pages no longer than HEIGHT and full but for the last,
// lines as wide as the table, nothing left behind by a failed run. The same
// input is then run once more with the output pass reading the logs from the
// top, and must leave exactly the same files and messages. mdrcheck reads the
// same input first: it must change no file, say that mdr stops exactly when
// mdr does, count the pages mdr draws, and write its JSON in UTF-8.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/board_check.h"
#include "check/json_report.h"
#include "common/console.h"
#include "common/fatal.h"
#include "common/line_reader.h"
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

namespace {

using mdr::fuzz::fail;
namespace fs = std::filesystem;

constexpr std::string_view kMarker = "\n==LOG==\n";
constexpr size_t kMaxLogs = 16;
// Every run may keep as many threads busy as it would use on a large machine,
// for any log, which they read in chunks of a few lines.
constexpr mdr::Concurrency kConcurrency{.threads = 4, .bytesPerThread = 1, .chunkBytes = 150};

// Option bits of the first byte.
constexpr uint8_t kOutputsOnCommandLine = 0x01;  // else the configuration names them
constexpr uint8_t kEmptyLogIsFile = 0x02;        // else an empty log part names no file

const mdr::Date kToday{22, 12, 2026};
constexpr char kEscape = '\x1B';

fs::path& startDirectory() {
  static fs::path directory = fs::current_path();
  return directory;
}

std::string logName(size_t node) {
  return (node < 10 ? "node0" : "node") + std::to_string(node) + ".log";
}

// What the run will make of its command line and configuration, read the
// same way; the checks take the page height, the width and the paths from it.
struct Expected {
  mdr::Settings settings;
  std::optional<mdr::ErrorCode> configError;
};

Expected readExpected(const std::vector<std::string>& parameters) {
  Expected expected;
  mdr::CapturedOutput ignored;
  try {
    mdr::readCommandLine(parameters, "", expected.settings, ignored);
    mdr::NativeFileSystem files;
    mdr::LineReader file(5120);
    if (!file.open(files, expected.settings.configPath)) fail("the configuration does not open");
    mdr::TextStores stores;
    if (std::optional<std::string> header = mdr::readKeySection(file, expected.settings))
      mdr::readStringBlocks(file, std::move(*header), stores);
  } catch (const mdr::FatalError& error) {
    expected.configError = error.code();
  }
  mdr::fillDefaults(expected.settings);
  return expected;
}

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

// Writes the configuration and the logs of an input into the emptied scratch
// directory; returns the names of the files written.
std::set<std::string> populate(const std::vector<std::string_view>& parts, uint8_t flags) {
  const fs::path& directory = mdr::fuzz::scratch().path();
  mdr::fuzz::scratch().clear();
  const size_t logCount = parts.size() - 1;
  std::set<std::string> inputs = {"fuzz.cnf"};
  // The logs after the first are listed ahead of the input's own lines.
  std::string prefix;
  if (logCount > 1) prefix = "MULTINODE = YES\r\n";
  for (size_t node = 2; node <= logCount; ++node) prefix += "LOGNAME = " + logName(node) + "\r\n";
  test_support::writeFile(directory / "fuzz.cnf", prefix + std::string(parts[0]));
  for (size_t node = 1; node <= logCount; ++node) {
    if (parts[node].empty() && !(flags & kEmptyLogIsFile)) continue;
    test_support::writeFile(directory / logName(node), parts[node]);
    inputs.insert(logName(node));
  }
  return inputs;
}

// Every file of the scratch directory with its bytes.
std::map<std::string, std::string> scratchFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(mdr::fuzz::scratch().path()))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? test_support::readFile(entry.path()) : std::string();
  return files;
}

struct Outcome {
  int status = 0;
  std::string output;
  std::map<std::string, std::string> files;  // every file in the directory after the run
};

Outcome runOnce(const std::vector<std::string>& parameters, bool outputPassFromTheTop) {
  Outcome outcome;
  mdr::CapturedOutput console;
  mdr::NativeFileSystem files;
  mdr::RunEnvironment environment{console, files, kToday, "", {kConcurrency, outputPassFromTheTop}};
  {
    // The run sees only the scratch directory; libFuzzer's own files are
    // written from the directory it was started in.
    test_support::InDirectory inside(mdr::fuzz::scratch().path());
    outcome.status = mdr::runMdr(parameters, environment);
  }
  outcome.output = console.text();
  outcome.files = scratchFiles();
  return outcome;
}

std::optional<std::string> fileOf(const Outcome& outcome, const std::string& name) {
  auto found = outcome.files.find(name);
  if (found == outcome.files.end()) return std::nullopt;
  return found->second;
}

void checkOutcome(const Outcome& outcome, const Expected& expected,
                  const std::set<std::string>& inputs, std::string_view config) {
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
    ansi = fileOf(outcome, settings.ansiPath);
  std::optional<std::string> ascii;
  if (settings.asciiEnabled) ascii = fileOf(outcome, settings.asciiPath);
  checkBulletins(expected, config, ansi, ascii);
}

mdr::CheckReport checkBoard(const std::vector<std::string>& parameters) {
  const std::map<std::string, std::string> before = scratchFiles();
  mdr::NativeFileSystem files;
  mdr::CheckReport report;
  {
    test_support::InDirectory inside(mdr::fuzz::scratch().path());
    report = mdr::checkBoard({parameters, "", kToday, true, {}}, files);
  }
  if (scratchFiles() != before) fail("mdrcheck changed a file");
  if (!mdr::isUtf8(mdr::jsonReport(report))) fail("mdrcheck's JSON is not UTF-8");
  return report;
}

// What mdrcheck said of a board against what mdr then did with it.
void checkAgreement(const mdr::CheckReport& report, const Outcome& outcome,
                    const Expected& expected, std::string_view config) {
  if ((report.errors > 0) != (outcome.status != 0))
    fail(outcome.status != 0 ? "mdr stopped where mdrcheck found no error"
                             : "mdrcheck found an error where mdr succeeded");
  // A 0x01 in the SysOp's own texts ends no page.
  if (outcome.status != 0 || !expected.settings.asciiEnabled ||
      config.find('\x01') != std::string_view::npos)
    return;
  std::optional<std::string> ascii = fileOf(outcome, expected.settings.asciiPath);
  if (!ascii) return;
  const size_t pages = static_cast<size_t>(std::count(ascii->begin(), ascii->end(), '\x01'));
  if (report.pages.value_or(0) != pages)
    fail("mdrcheck counts " + std::to_string(report.pages.value_or(0)) + " pages, mdr drew " +
         std::to_string(pages));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Runs change into the scratch directory, so libFuzzer's artifacts must be
  // named from where it was started, or they would land there and be lost.
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  const std::string start = startDirectory().string() + "/";
  bool hasPrefix = false;
  for (int i = 0; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      if (argument.rfind(flag, 0) != 0) continue;
      if (flag == "-artifact_prefix=") hasPrefix = true;
      if (argument.size() > flag.size() && argument[flag.size()] != '/')
        argument = std::string(flag) + start + argument.substr(flag.size());
    }
    arguments.push_back(argument);
  }
  if (!hasPrefix) arguments.push_back("-artifact_prefix=" + start);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::vector<std::string_view> parts =
      mdr::fuzz::splitAt(mdr::fuzz::asText(data + 1, size - 1), kMarker, kMaxLogs + 1);
  const std::string_view config = parts[0];
  // Nothing the configuration names may lie outside the scratch directory.
  if (config.find('/') != std::string_view::npos || config.find("..") != std::string_view::npos)
    return 0;
  const std::set<std::string> inputs = populate(parts, flags);
  std::vector<std::string> parameters = {"/CNF=fuzz.cnf", "/LOG=" + logName(1)};
  if (flags & kOutputsOnCommandLine) {
    parameters.push_back("/ANS=out.ans");
    parameters.push_back("/ASC=out.asc");
  }

  Expected expected;
  {
    test_support::InDirectory inside(mdr::fuzz::scratch().path());
    expected = readExpected(parameters);
  }
  const mdr::CheckReport report = checkBoard(parameters);
  const Outcome outcome = runOnce(parameters, false);
  checkOutcome(outcome, expected, inputs, config);
  checkAgreement(report, outcome, expected, config);
  // Reading the logs from the top in the output pass gives the same run.
  populate(parts, flags);
  const Outcome fromTheTop = runOnce(parameters, true);
  if (fromTheTop.status != outcome.status) fail("from the top the run ends otherwise");
  if (fromTheTop.output != outcome.output) fail("from the top the run prints otherwise");
  if (fromTheTop.files != outcome.files) fail("from the top the run leaves other files");
  return 0;
}
