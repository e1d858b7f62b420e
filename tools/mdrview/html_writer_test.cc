/*
 * Plays the fancy sample onto screens, turns them into HTML and has an outside checker read the
 * result back. The checker reports the text of each page and the colours of chosen cells, so the
 * tests compare what a reader would see and not the exact markup. The last test feeds the checker
 * broken pages.
 */
#include "html_writer.h"

#include <gtest/gtest.h>

#include "playback.h"
#include "test_support.h"

namespace mdrview {
namespace {

using testing::kSampleHeight;
using testing::kSampleWidth;

using testing::HtmlCheck;

// Writes `html` to a file and reads it back through html_check.py.
HtmlCheck check(const std::string& html, const std::vector<std::string>& cells = {}) {
  testing::TempDir directory;
  directory.write("page.html", html);
  return testing::checkHtml(directory.file("page.html"), cells);
}

std::vector<Screen> fancyScreens() {
  return playBulletin(splitBulletin(testing::readTestData("callers-fancy.ans")), kSampleWidth,
                      kSampleHeight);
}

TEST(HtmlWriter, EscapesMarkup) {
  struct Case {
    const char* text;
    const char* html;
  };
  // The last case shows that characters beyond ASCII pass through unchanged.
  for (Case c : {Case{"a&b", "a&amp;b"}, Case{"<i>", "&lt;i&gt;"},
                 Case{"\"Q's\"", "&quot;Q&#39;s&quot;"}, Case{"Zoë ╔", "Zoë ╔"}}) {
    EXPECT_EQ(escapeHtml(c.text), c.html);
  }
}

TEST(HtmlWriter, WellFormedPageShowsTheSameTextAsTheAsciiFile) {
  // The screens come from the ANSI file and the expected lines from the ASCII one, so playback and
  // HTML output are tested together.
  HtmlCheck checked = check(bulletinToHtml(fancyScreens(), {}));
  ASSERT_EQ(checked.exitStatus, 0) << checked.errors;
  Bulletin ascii = splitBulletin(testing::readTestData("callers.asc"));
  ASSERT_EQ(checked.pages.size(), ascii.pages.size());
  for (size_t page = 0; page < ascii.pages.size(); ++page) {
    EXPECT_EQ(checked.pages[page], testing::asciiPageLines(ascii.pages[page], 0)) << page + 1;
  }
}

TEST(HtmlWriter, CellsHaveThePcColours) {
  struct Case {
    const char* cell;  // page,row,column
    const char* colours;
  };
  // Pages count from 1 but rows and columns from 0. The expected string holds the text colour, the
  // background colour and a blink flag of 1 or 0.
  const std::vector<Case> blinking = {
      {"1,0,0", "#5555FF #000000 0"},   // bright blue frame
      {"2,1,5", "#FFFF55 #0000AA 0"},   // bright yellow header on blue
      {"1,3,2", "#00AAAA #000000 0"},   // cyan time
      {"1,3,21", "#00AA00 #000000 0"},  // green town
      {"3,5,3", "#FFFF55 #000000 1"},   // the blinking prompt
      {"3,7,0", "#AAAAAA #000000 0"},   // an erased line
  };
  // The same cells are checked in both styles; only the one whose flag is 1 may differ between
  // them.
  for (BlinkStyle style : {BlinkStyle::kBlink, BlinkStyle::kBrightBackground}) {
    std::vector<std::string> cells;
    for (const Case& c : blinking) cells.push_back(c.cell);
    HtmlCheck checked = check(bulletinToHtml(fancyScreens(), {"Today's callers", style}), cells);
    ASSERT_EQ(checked.exitStatus, 0) << checked.errors;
    // Guards the index used in the loop below.
    ASSERT_EQ(checked.cells.size(), blinking.size());
    for (size_t i = 0; i < blinking.size(); ++i) {
      std::string expected = blinking[i].colours;
      // As a bright background the prompt's black turns dark grey and stops blinking.
      if (style == BlinkStyle::kBrightBackground && expected.back() == '1') {
        expected = "#FFFF55 #555555 0";
      }
      EXPECT_EQ(checked.cells[i], expected) << blinking[i].cell;
    }
  }
}

TEST(HtmlWriter, TitleIsEscaped) {
  // The title mixes all the characters that need escaping except a bare ampersand inside a word,
  // and the page must still be well formed.
  std::string html = bulletinToHtml(fancyScreens(), {"Joe's <BBS> & \"more\"", BlinkStyle::kBlink});
  EXPECT_NE(html.find("<title>Joe&#39;s &lt;BBS&gt; &amp; &quot;more&quot;</title>"),
            std::string::npos);
  EXPECT_EQ(check(html).exitStatus, 0);
}

TEST(HtmlWriter, CheckerRejectsBrokenPages) {
  // The checker itself must fail on what it is there to catch.
  for (const char* html :
       {"<!DOCTYPE html><html><body><pre class=\"page\"><span>x</pre></body></html>",
        "<html><body></body></html>",
        "<!DOCTYPE html><html><head><link href=\"x.css\"/></head><body></body></html>",
        "<!DOCTYPE html><html><body><img src=\"x.png\"/></body></html>"}) {
    // Each page has a different fault: an unclosed span, no doctype, a linked style sheet and an
    // outside picture.
    EXPECT_EQ(check(html).exitStatus, 1) << html;
  }
}

}  // namespace
}  // namespace mdrview
