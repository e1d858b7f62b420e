// Plays the ANSI bulletin, page by page, into an emulated terminal of the page
// height and the table width, and checks after every page that the screen
// shows that page of the ASCII bulletin: the same character in every cell,
// and blank lines below a closing page that is shorter than the page before.
// Each bulletin is played four times: into a terminal that homes the cursor
// on a clear and into one that leaves it where it was, each from an empty
// screen and after the board has written some lines of its own.
//
// Every case keeps ANSICR on. With it off the ANSI lines run on, and where a
// line breaks then depends on how a terminal wraps at its last column, which
// differs from one terminal to the next; the screen would test the emulator.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"
#include "emulated_terminal.h"
#include "support/log_lines.h"
#include "support/text.h"

namespace mdr::terminal {
namespace {

using e2e::RunResult;
using e2e::TempDir;
using emulated::AfterClear;

constexpr char kFileStart = '\x05';
constexpr char kPageEnd = '\x01';
constexpr char kFormFeed = '\x0C';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPageStart = "\x1B[0m\x1B[2J\x1B[H";
constexpr std::string_view kFinalReset = "\x1B[0m";

// What a board may show before the bulletin: a few lines, the last one left
// open in a colour of its own.
constexpr std::string_view kOtherText =
    "\x1B[1;33mWelcome back, Ada!\x1B[0m\r\n"
    "You have no new mail.\r\n"
    "\r\n"
    "\x1B[36mToday's callers follow...";

// A terminal to play into: how it takes a clear, and what it showed before.
struct TerminalSetup {
  const char* name;
  AfterClear afterClear;
  std::string_view before;
};
const TerminalSetup kSetups[] = {
    {"homing terminal, cursor at home", AfterClear::kHome, ""},
    {"homing terminal, after other text", AfterClear::kHome, kOtherText},
    {"terminal that stays, cursor at home", AfterClear::kStay, ""},
    {"terminal that stays, after other text", AfterClear::kStay, kOtherText},
};

// Pages played into each setup and how many of them showed right, told once
// all tests have run.
struct PageCount {
  int played = 0;
  int right = 0;
};
std::map<std::string, PageCount>& pageCounts() {
  static std::map<std::string, PageCount> counts;
  return counts;
}

class PagesCheckedReport : public testing::Environment {
 public:
  void TearDown() override {
    for (const TerminalSetup& setup : kSetups) {
      if (pageCounts()[setup.name].played == 0) continue;
      std::cout << "Pages checked, " << setup.name << ": " << pageCounts()[setup.name].right
                << " of " << pageCounts()[setup.name].played << " shown right\n";
    }
  }
};
const testing::Environment* const kReport =
    testing::AddGlobalTestEnvironment(new PagesCheckedReport);

// A table layout: its CONFIG lines, its width and the board's name, which
// decides whether the title line fits.
struct Layout {
  int width;
  std::vector<std::string> config;
  std::string bbsName;
};

// 80 columns, the title fits: header of 3 lines.
const Layout kWide = {80,
                      {"CONFIG = 1|1V2R0B 1|1A19L0F 1|1W1R07 1|1D6R0E 1|1H5R0A",
                       "CONFIG = 1|1N6L0B 1|1K2R0A 1|1L2R0A 1|1U9L0C"},
                      "The Lighthouse"};
// 62 columns, the title (75 cells) does not fit: header of 2 lines.
const Layout kMedium = {62,
                        {"CONFIG = 1|1A23L0A 1|1C5R0E 1|1E5R0E 1|1H5R0A 7|1V2R0B"},
                        "The Lighthouse at the End of the Pier"};
// 42 columns: two credit lines and no title, header of 3 lines, short prompt.
const Layout kNarrow = {42, {"CONFIG = 1|1A16L0A 1|1C5R0E 1|1H5R0A 1|1V3R0B"}, "The Lighthouse"};

struct PlaybackCase {
  const char* name;
  const Layout* layout;
  int height;
  bool fancy;
  bool labels;
  bool totals;
  int calls;
  int pages;          // pages the bulletin must have
  bool lastPageFull;  // the last call fills its page exactly
};

// Calls a full page holds: HEIGHT - header - 2 for the labels - 2 for the
// totals - 2 for the footer.
const PlaybackCase kCases[] = {
    // 24 - 3 - 2 - 2 - 2 = 15 a page; 59 calls: 15, 15, 15, 14 (one line erased).
    {"Fancy80LabelsTotals", &kWide, 24, true, true, true, 59, 4, false},
    // 15 a page; 52 calls: 15, 15, 15, 7.
    {"Plain80LabelsTotals", &kWide, 24, false, true, true, 52, 4, false},
    // 12 - 3 - 2 = 7 a page; 23 calls: 7, 7, 7, 2.
    {"Fancy80Bare", &kWide, 12, true, false, false, 23, 4, false},
    // 12 - 2 - 2 - 2 = 6 a page; 20 calls: 6, 6, 6, 2.
    {"Fancy62Labels", &kMedium, 12, true, true, false, 20, 4, false},
    // 12 - 2 - 2 - 2 = 6 a page; 16 calls: 6, 6, 4.
    {"Plain62Totals", &kMedium, 12, false, false, true, 16, 3, false},
    // 24 - 2 - 2 - 2 = 18 a page; 37 calls: 18, 18, 1.
    {"Fancy62Totals", &kMedium, 24, true, false, true, 37, 3, false},
    // 12 - 3 - 2 - 2 - 2 = 3 a page; 10 calls: 3, 3, 3, 1.
    {"Fancy42LabelsTotals", &kNarrow, 12, true, true, true, 10, 4, false},
    // 24 - 3 - 2 = 19 a page; 50 calls: 19, 19, 12.
    {"Plain42Bare", &kNarrow, 24, false, false, false, 50, 3, false},
    // 15 a page; 45 calls fill three pages exactly.
    {"Fancy80LabelsTotalsExact", &kWide, 24, true, true, true, 45, 3, true},
    // 6 a page; 18 calls fill three pages exactly.
    {"Plain62LabelsExact", &kMedium, 12, false, true, false, 18, 3, true},
};

std::string yesNo(bool on) {
  return on ? "YES" : "NO";
}

std::string configFile(const PlaybackCase& c) {
  std::vector<std::string> lines = {
      "LOGNAME = today.log",
      "MDRANSI = mdr.ans",
      "MDRASCII = mdr.asc",
      "CALLDATE = NO",
      "ANSICR = YES",
      "HEIGHT = " + std::to_string(c.height),
      "LABELS = " + yesNo(c.labels),
      "TOTALS = " + yesNo(c.totals),
      "FANCY = " + yesNo(c.fancy),
      "BBSNAME = \"" + c.layout->bbsName + "\"",
      "SYSOPNAME = \"Morvenna\"",
  };
  lines.insert(lines.end(), c.layout->config.begin(), c.layout->config.end());
  for (const char* line : {"$LABEL",
                           "V = \"#\"",
                           "A = \"Caller\"",
                           "W = \"N\"",
                           "C = \"On\"",
                           "D = \"On at\"",
                           "E = \"Off\"",
                           "H = \"Time\"",
                           "N = \"Speed\"",
                           "K = \"Dn\"",
                           "L = \"Up\"",
                           "U = \"Result\"",
                           "Z = \"Totals\"",
                           "$SPEED",
                           "0 = \"Local\"",
                           "14400 = \"14.4k\"",
                           "28800 = \"28.8k\"",
                           "$EVENT",
                           "A = \"Normal\"",
                           "G = \"Dropped\""})
    lines.push_back(line);
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// One call every 7 minutes from 00:05, with some levels, transfers and dropped carriers.
std::string callLog(int calls) {
  static const char* const kNames[] = {"Ada Lovelace", "Bob Brand",   "Cy Cole",
                                       "Dee Dunn",     "Eve Estes",   "Finn Fairweather",
                                       "Gus Grey",     "Hal Hartley", "Ivy Ingram"};
  static const unsigned kBauds[] = {2400, 9600, 14400, 28800, 33600};
  auto stamp = [](int minute) { return test_support::logTime(minute / 60, minute % 60) + "  "; };
  std::string log;
  for (int i = 0; i < calls; ++i) {
    const int on = 5 + 7 * i;
    const std::string at = stamp(on);
    log += at + kNames[i % 9] + " " + std::to_string(i + 1) + " online at " +
           std::to_string(kBauds[i % 5]) + " baud\r\n";
    if (i % 4 == 0) log += at + "level = 20\r\n";
    if (i % 3 == 0) log += at + "Download-Z C:\\FILES\\GAME" + std::to_string(i) + ".ZIP\r\n";
    if (i % 5 == 0) log += at + "Upload-Z   C:\\UPLOADS\\NEWS.TXT\r\n";
    log += stamp(on + 1 + i % 6) + (i % 7 == 3 ? "User offline (Carrier lost)" : "User offline") +
           "\r\n";
  }
  return log;
}

// The pieces of `text` between the `separator` bytes; the piece after the last one is dropped
// and must be empty.
std::vector<std::string> splitPages(std::string_view text, char separator) {
  std::vector<std::string> pages;
  for (size_t end = text.find(separator); end != std::string_view::npos;
       end = text.find(separator)) {
    pages.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  EXPECT_TRUE(text.empty()) << "bytes after the last page end";
  return pages;
}

// An ASCII page's lines, without its form feed and line ends.
struct AsciiPage {
  std::vector<std::string> lines;
  bool endsWithLineEnd = false;
};

AsciiPage asciiLines(std::string_view page) {
  AsciiPage result;
  EXPECT_EQ(page.substr(0, 1), std::string(1, kFormFeed)) << "ASCII page without a form feed";
  if (!page.empty() && page.front() == kFormFeed) page.remove_prefix(1);
  for (size_t end = page.find(kLineEnd); end != std::string_view::npos; end = page.find(kLineEnd)) {
    result.lines.emplace_back(page.substr(0, end));
    page.remove_prefix(end + kLineEnd.size());
  }
  result.endsWithLineEnd = page.empty();
  if (!page.empty()) result.lines.emplace_back(page);
  return result;
}

std::string printable(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

// Whether `page` begins with "\e[N;1H", a cursor position in the first column.
bool startsWithCursorPosition(std::string_view page) {
  if (!page.starts_with("\x1B[")) return false;
  page.remove_prefix(2);
  size_t digits = 0;
  while (digits < page.size() && page[digits] >= '0' && page[digits] <= '9') ++digits;
  return digits > 0 && page.substr(digits).starts_with(";1H");
}

void PrintTo(const PlaybackCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalPlayback : public testing::TestWithParam<PlaybackCase> {};

TEST_P(TerminalPlayback, ScreenShowsEachAsciiPage) {
  const PlaybackCase& c = GetParam();
  const int width = c.layout->width;
  TempDir dir;
  dir.write("mdr-201.cnf", configFile(c));
  dir.write("today.log", callLog(c.calls));
  RunResult run = e2e::runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;

  const std::string ansi = dir.read("mdr.ans");
  const std::string ascii = dir.read("mdr.asc");
  ASSERT_FALSE(ansi.empty());
  ASSERT_FALSE(ascii.empty());
  ASSERT_EQ(ansi.front(), kFileStart);
  ASSERT_EQ(ascii.front(), kFileStart);
  ASSERT_TRUE(std::string_view(ansi).ends_with(kFinalReset)) << "no final reset";
  // The leading 0x05 and the 0x01 page ends are for the board software; a
  // terminal ignores them, so they are not played.
  const std::vector<std::string> ansiPages =
      splitPages(std::string_view(ansi).substr(1, ansi.size() - 1 - kFinalReset.size()), kPageEnd);
  const std::vector<std::string> asciiPages =
      splitPages(std::string_view(ascii).substr(1), kPageEnd);
  ASSERT_EQ(asciiPages.size(), static_cast<size_t>(c.pages));
  ASSERT_EQ(ansiPages.size(), asciiPages.size());

  std::vector<AsciiPage> pages;
  for (size_t p = 0; p < ansiPages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::string_view ansiPage = ansiPages[p];
    if (p == 0 || !c.fancy) {
      EXPECT_TRUE(ansiPage.starts_with(kPageStart))
          << test_support::visible(ansiPage.substr(0, 16));
    } else {
      // Repainted in place from a cursor position at the first caller row.
      EXPECT_TRUE(startsWithCursorPosition(ansiPage))
          << test_support::visible(ansiPage.substr(0, 16));
    }

    const AsciiPage& page = pages.emplace_back(asciiLines(asciiPages[p]));
    const bool last = p + 1 == asciiPages.size();
    const bool full = !last || c.lastPageFull;
    if (full) {
      EXPECT_EQ(page.lines.size(), static_cast<size_t>(c.height));
      EXPECT_FALSE(page.endsWithLineEnd) << "a full page's prompt has no line end";
    } else {
      EXPECT_LT(page.lines.size(), static_cast<size_t>(c.height));
      EXPECT_TRUE(page.endsWithLineEnd) << "the closing page's prompt has a line end";
    }
    ASSERT_LE(page.lines.size(), static_cast<size_t>(c.height));
  }

  for (const TerminalSetup& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    PageCount& count = pageCounts()[setup.name];
    // The bytes go in as they are, each one character, as a caller's terminal takes them.
    emulated::Terminal terminal(c.height, width, emulated::Input::kEightBit, setup.afterClear);
    terminal.play(setup.before);
    for (size_t p = 0; p < ansiPages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      terminal.play(ansiPages[p]);
      const std::vector<std::u32string> shown = terminal.rows();
      bool same = true;
      for (int row = 0; row < c.height; ++row) {
        const std::vector<std::string>& lines = pages[p].lines;
        const std::string line = row < static_cast<int>(lines.size()) ? lines[row] : "";
        std::u32string expected = emulated::Terminal::shownAs(line);
        if (expected.size() < static_cast<size_t>(width)) expected.resize(width, U' ');
        same = same && shown[row] == expected;
        EXPECT_EQ(printable(shown[row]), printable(expected))
            << "screen line " << row + 1 << "; the ASCII line is \"" << test_support::visible(line)
            << "\"";
      }
      EXPECT_EQ(terminal.linesScrolledOff(), 0) << "the page ran off the screen";
      ++count.played;
      if (same && terminal.linesScrolledOff() == 0) ++count.right;
    }

    // The final reset only restores the rendition: the last page stays.
    const std::vector<std::u32string> before = terminal.rows();
    terminal.play(kFinalReset);
    EXPECT_EQ(terminal.rows(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Bulletins, TerminalPlayback, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlaybackCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mdr::terminal
