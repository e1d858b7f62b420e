#include "draw/summary_rows.h"

#include <gtest/gtest.h>

#include "config/string_blocks.h"
#include "draw/caller_row.h"
#include "unit_support.h"

namespace mdr {
namespace {

// The label store and the labels row agree on where each letter's label is:
// every letter, X, Y and Z too, shows the text given for its own key, and a
// column of any other character is blank.
TEST(LabelsRow, EveryLetterShowsTheLabelOfItsOwnKey) {
  std::string block, layout, shown;
  for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
    for (const char* letter = letters; *letter != '\0'; ++letter) {
      block += std::string(1, *letter) + " = \"" + *letter + ".\"\r\n";
      layout += std::string(1, *letter) + "2L07";
      shown += std::string(1, *letter) + ".\xB3";
    }
  }
  TextStores stores;
  testing::TextReader file(block);
  readStringBlocks(file.reader(), "$LABEL\r\n", stores);
  Settings settings;
  fillDefaults(settings);
  ColumnLayout columns(layout + "!2L07");
  OutputStreams out(settings);
  out.openInMemory();
  RowBuffers buffers;
  drawLabelsRow(RowContext{settings, columns, stores, out, buffers});
  EXPECT_EQ(out.asciiText(), "\xBA" + shown + "  \xBA\r\n");
}

class TotalsRow : public ::testing::Test {
 protected:
  // The totals line, in the ASCII file.
  std::string draw(const std::string& layoutText) {
    fillDefaults(settings_);
    ColumnLayout layout(layoutText);
    OutputStreams out(settings_);
    out.openInMemory();
    RowBuffers buffers;
    drawTotalsRow(RowContext{settings_, layout, stores_, out, buffers}, totals_, page_);
    ansi_ = out.ansiText();
    return out.asciiText();
  }
  Settings settings_;
  TextStores stores_;
  TotalsTable totals_;
  PageState page_;
  std::string ansi_;
};

TEST_F(TotalsRow, ATotalWiderThanItsColumnIsStars) {
  struct Case {
    const char* layout;
    unsigned total;     // every total, and the count of calls shown
    const char* shown;  // between the row's edges
  };
  const Case cases[] = {
      {"1|1K2R0E", 108, " ** "},
      {"1|1K3R0E", 108, " 108 "},
      // Stars fill the column whatever its alignment: no zeros before them.
      {"1|1K2Z0E", 108, " ** "},
      {"H4R0A", 1800, "****"},
      {"H5R0A", 1800, "30:00"},
      {"H4C0A", 599, "9:59"},
      {"L1C07", 10, "*"},
      {"O2L07", 100, "**"},
      {"T2R07", 99, "99"},
      {"V1R07", 12, "*"},
      {"a2R07", 345, "**"},
      {"K0R07", 5, ""},
      // The name column's label is cut, as in every row; no total, no stars.
      {"A3L07", 1000, "Tot"},
      {"B2R07", 1000, "  "},
  };
  stores_.labels.slots[25] = toCellString("Totals", kContextColour);
  for (const Case& c : cases) {
    totals_.sums.fill(c.total);
    page_.shownCount = c.total;
    EXPECT_EQ(draw(c.layout), "\xBA" + std::string(c.shown) + "\xBA\r\n") << c.layout;
  }
}

// After one call each total is that call's own figure: under every letter
// with a total the totals row shows what the caller row showed, and under the
// others blanks. A custom letter that shows display texts has no total.
TEST_F(TotalsRow, AfterOneCallEachTotalIsWhatItsCallerRowShowed) {
  stores_.custom[1].shownWhenCounted = toCellString("Yes", kContextColour);
  stores_.custom[1].shownWhenZero = toCellString("No", kContextColour);
  CallerRecord call = startOfRunRecord(4);
  call.name.assignShown("Ada");
  call.onHour = 10;
  call.offHour = 11;
  call.offMin = 35;
  call.dlCount = 3;
  call.ulCount = 4;
  call.pageCount = 5;
  call.enteredCount = 6;
  for (size_t k = 0; k < 26; ++k) call.customHits[k] = static_cast<uint8_t>(10 + k);
  totals_.add(call, minutesOnline(call));
  page_.shownCount = 1;
  fillDefaults(settings_);
  const std::string withTotals = "HKLOTVacdefghijklmnopqrstuvwxyz";
  for (char letter : std::string("ABCDEFGHIJKLMNOPQRSTUVWabcdefghijklmnopqrstuvwxyz")) {
    std::string layoutText = std::string(1, letter) + "6R07";
    ColumnLayout layout(layoutText);
    OutputStreams out(settings_);
    out.openInMemory();
    RowBuffers buffers;
    drawCallerRow(RowContext{settings_, layout, stores_, out, buffers}, call, page_.shownCount);
    std::string row = out.asciiText();
    bool hasTotal = withTotals.find(letter) != std::string::npos;
    EXPECT_EQ(draw(layoutText), hasTotal ? row : "\xBA      \xBA\r\n") << letter;
  }
}

TEST_F(TotalsRow, StarsTakeTheColourTheTotalWouldHave) {
  totals_.sums[kTallyDownloads] = 108;
  draw("1|1K2R0E");
  EXPECT_NE(ansi_.find("\xBA\x1B[1;36m ** \x1B[0;34m\xBA"), std::string::npos) << ansi_;
  settings_.totalColour = 0x1F;
  draw("1|1K2R0E");
  EXPECT_NE(ansi_.find("\xBA\x1B[1;41;37m ** \x1B[0;34m\xBA"), std::string::npos) << ansi_;
}

}  // namespace
}  // namespace mdr
