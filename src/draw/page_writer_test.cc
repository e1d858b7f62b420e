#include "draw/page_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "common/fatal.h"

namespace mdr {
namespace {

// One column of 60: W = 62, wide enough for the prompts that count the calls,
// with the credit line and the title above the table (3 lines, 5 with LABELS).
constexpr const char* kLayout = "A60L07";

struct Board {
  explicit Board(const std::function<void(Settings&)>& configure) {
    settings.layout = kLayout;
    configure(settings);
    fillDefaults(settings);
    layout.emplace(settings.layout);
    out.emplace(settings);
    out->openInMemory();
    pages.emplace(RowContext{settings, *layout, stores, *out, buffers},
                  static_cast<uint16_t>(layout->totalWidth()));
  }
  void show(int calls) {
    for (int i = 1; i <= calls; ++i) {
      CallerRecord call = startOfRunRecord(1);
      call.name.assignShown("Caller " + std::to_string(i));
      pages->show(call);
    }
  }

  Settings settings;
  TextStores stores;
  std::optional<ColumnLayout> layout;
  std::optional<OutputStreams> out;
  RowBuffers buffers;
  std::optional<PageWriter> pages;
};

// The pages of a bulletin kept in memory (without the file's first byte),
// each up to its closing 0x01.
std::vector<std::string> pagesOf(const std::string& file) {
  std::vector<std::string> pages;
  for (size_t at = 0, end; (end = file.find('\x01', at)) != std::string::npos; at = end + 1)
    pages.push_back(file.substr(at, end - at));
  return pages;
}

// The calls on a page of the ASCII file, as "1 2 3".
std::string callsOn(const std::string& page) {
  std::string calls;
  static const std::regex caller("Caller (\\d+)");
  for (std::sregex_iterator it(page.begin(), page.end(), caller), end; it != end; ++it)
    calls += (calls.empty() ? "" : " ") + (*it)[1].str();
  return calls;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PageWriter, PagesFillAndEnd) {
  struct Case {
    const char* name;
    int height;
    bool totals, labels, fancy;
    int calls;
    const char* pages;  // the calls on each page, pages split by "|"
    int erased;         // lines erased under the closing page's footer
  };
  const Case cases[] = {
      {"ClosingPage", 8, false, false, true, 5, "1 2 3|4 5", 1},
      {"LastCallFillsThePage", 8, false, false, true, 6, "1 2 3|4 5 6", 0},
      {"TotalsTakeTwoLines", 10, true, false, true, 7, "1 2 3|4 5 6|7", 2},
      {"LabelsTakeTwoLines", 10, false, true, true, 4, "1 2 3|4", 2},
      {"OneRowAPage", 10, true, true, true, 3, "1|2|3", 0},
      {"PlainPagesEraseNothing", 8, false, false, false, 5, "1 2 3|4 5", 0},
      {"FirstPageCloses", 24, true, true, true, 2, "1 2", 13},
      {"FirstPageClosesPlain", 24, true, true, false, 2, "1 2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board([&](Settings& s) {
      s.height = static_cast<int16_t>(c.height);
      s.totals = c.totals;
      s.labels = c.labels;
      s.fancy = c.fancy;
    });
    board.show(c.calls);
    board.pages->finish();
    const std::string ascii = board.out->asciiText();
    const std::string ansi = board.out->ansiText();
    const std::vector<std::string> pages = pagesOf(ascii);
    const std::vector<std::string> screens = pagesOf(ansi);
    ASSERT_EQ(screens.size(), pages.size());
    std::string calls;
    for (const std::string& page : pages) calls += (calls.empty() ? "" : "|") + callsOn(page);
    EXPECT_EQ(calls, c.pages);
    EXPECT_EQ(board.pages->pagesBegun(), pages.size());
    if (pages.size() > 1) {
      EXPECT_EQ(count(callsOn(pages[0]), " ") + 1,
                static_cast<size_t>(board.pages->rowsOnPage(true)));
    }

    const std::string repaint = "\x1B[" + std::to_string(c.labels ? 6 : 4) + ";1H";
    for (size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      const bool last = i + 1 == pages.size();
      EXPECT_TRUE(pages[i].starts_with("\x0C"));
      EXPECT_NE(pages[i].find(last ? "Listing complete" : "there's more!"), std::string::npos);
      // Only the closing page, which the calls left short, has a line end
      // after its prompt; the erasing fills it up to the height.
      const bool closing = pages[i].ends_with("\r\n");
      const int lines = static_cast<int>(count(pages[i], "\r\n")) + (closing ? 0 : 1);
      EXPECT_TRUE(last || !closing);
      if (!closing)
        EXPECT_EQ(lines, c.height);
      else if (c.fancy)
        EXPECT_EQ(lines + c.erased, c.height);
      else
        EXPECT_LT(lines, c.height);

      // A later page is painted over the one before from the line under the
      // header, and steps over the rule above the totals and the bottom border.
      const bool repainted = c.fancy && i > 0;
      EXPECT_EQ(screens[i].starts_with(repaint), repainted);
      EXPECT_EQ(screens[i].starts_with("\x1B[0m\x1B[2J\x1B[H"), !repainted);
      size_t stepsOver = repainted && !closing ? 1 + (c.totals ? 1 : 0) : 0;
      size_t erasing = closing && c.erased > 0 ? c.erased - 1 : 0;
      EXPECT_EQ(count(screens[i], "\x1B[B"), stepsOver + erasing);
      EXPECT_EQ(count(screens[i], "\x1B[K"), closing ? static_cast<size_t>(c.erased) : 0);
    }
    EXPECT_TRUE(ansi.ends_with("\x01\x1B[0m"));
  }
}

TEST(PageWriter, NoCallShownGivesTheEmptyBulletin) {
  Board board([](Settings& s) { s.totals = true; });
  board.pages->finish();
  std::vector<std::string> pages = pagesOf(board.out->asciiText());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(board.pages->pagesBegun(), 1u);
  EXPECT_NE(pages[0].find("No Callers Found!"), std::string::npos);
  EXPECT_NE(pages[0].find("Listing complete, 0 calls total.  Press [ENTER]."), std::string::npos);
  EXPECT_TRUE(pages[0].ends_with("\r\n"));
  EXPECT_EQ(callsOn(pages[0]), "");
  EXPECT_TRUE(board.out->ansiText().ends_with("\r\n\x01\x1B[0m"));
}

TEST(PageWriter, APageTooShortForItsHeaderARowAndTheFooterIsRefused) {
  struct Case {
    int height;
    bool totals, labels, empty;
    bool refused;
  };
  // The header is 3 lines, 5 with LABELS; the empty bulletin's 2, measured as 3.
  const Case cases[] = {
      {7, false, true, false, true}, {8, false, true, false, false},
      {9, true, true, false, true},  {10, true, true, false, false},
      {6, true, false, false, true}, {8, true, false, false, false},
      {5, false, false, true, true}, {6, false, false, true, false},
      {7, true, false, true, true},  {8, true, false, true, false},
      {7, true, true, true, true},  // the labels are not drawn, nor counted
  };
  for (const Case& c : cases) {
    Board board([&](Settings& s) {
      s.height = static_cast<int16_t>(c.height);
      s.totals = c.totals;
      s.labels = c.labels;
    });
    // What a page has room for tells before any is drawn.
    EXPECT_EQ(board.pages->rowsOnPage(!c.empty) < 1, c.refused);
    bool refused = false;
    try {
      if (c.empty) {
        board.pages->drawEmptyBulletin();
      } else {
        board.show(1);
      }
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), kHeightTooSmall);
      refused = true;
    }
    EXPECT_EQ(refused, c.refused) << c.height << (c.totals ? " totals" : "")
                                  << (c.labels ? " labels" : "") << (c.empty ? " empty" : "");
  }
}

}  // namespace
}  // namespace mdr
