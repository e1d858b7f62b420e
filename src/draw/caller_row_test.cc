/*
 * Tests the time and colour helpers directly, then whole rows through the Row fixture. A row test
 * sets up the call, the stores or the settings, draws a layout and compares the plain text; where
 * colours matter it also looks at the ANSI text that the same draw left in `ansi_`.
 */
#include "draw/caller_row.h"

#include <gtest/gtest.h>

#include "common/fatal.h"

namespace mdr {
namespace {

TEST(Clock, TwelveHourForm) {
  const std::pair<unsigned, const char*> cases[] = {
      {0, "12:07a"}, {11, "11:07a"}, {12, "12:07p"}, {13, " 1:07p"}, {23, "11:07p"}};
  for (const auto& [hour, text] : cases) EXPECT_EQ(clock12(hour, 7).view(), text) << hour;
  EXPECT_EQ(clock24(9, 5).view(), " 9:05");
}

TEST(MinutesOnline, AcrossMidnightAndWithoutLogoff) {
  auto minutes = [](int onHour, int onMin, int offHour, int offMin) {
    CallerRecord call;
    call.onHour = static_cast<uint16_t>(onHour);
    call.onMin = static_cast<uint16_t>(onMin);
    call.offHour = static_cast<uint16_t>(offHour);
    call.offMin = static_cast<uint16_t>(offMin);
    return minutesOnline(call);
  };
  EXPECT_EQ(minutes(23, 50, 0, 10), 20);
  // Works out as 10 - 1350 = -1340, plus 1440.
  EXPECT_EQ(minutes(22, 30, 0, 10), 100);
  EXPECT_EQ(minutes(10, 5, 10, 5), 0);
  EXPECT_EQ(minutes(10, 0, 15, 0), 300);
  // The missing hour alone marks the logoff as absent; the 30 minutes are ignored.
  EXPECT_EQ(minutes(10, 0, kNoLogoff, 30), 0);
}

TEST(ZeroCountColour, WholeOrForegroundOnly) {
  EXPECT_EQ(zeroCountColour(0x1F, -1), 0x1F);
  EXPECT_EQ(zeroCountColour(0x1F, 0x88), 0x18);
  // Without bit 7 the zero colour replaces the column's background too.
  EXPECT_EQ(zeroCountColour(0x1F, 0x0C), 0x0C);
  EXPECT_EQ(zeroCountColour(0x0F, 0x80), 0x00);
}

// Settings, stores and call persist between the draws of one test, while layout, outputs and
// buffers are new for each draw.
class Row : public ::testing::Test {
 protected:
  std::string draw(const std::string& layoutText) {
    // Runs at each draw, after the test has made its own settings, so a zero colour set beforehand
    // must survive it.
    fillDefaults(settings_);
    ColumnLayout layout(layoutText);
    OutputStreams out(settings_);
    out.openInMemory();
    RowBuffers buffers;
    drawCallerRow(RowContext{settings_, layout, stores_, out, buffers}, call_, 1);
    ansi_ = out.ansiText();
    return out.asciiText();
  }
  Settings settings_;
  TextStores stores_;
  CallerRecord call_ = startOfRunRecord(3);
  std::string ansi_;
};

TEST_F(Row, FieldsOfACall) {
  call_.name.assignShown("Ada");
  call_.onHour = 13;
  call_.onMin = 5;
  // Without a logoff time the D column stays blank and the time online shows 0:00.
  call_.offHour = kNoLogoff;
  call_.level = -1;
  call_.year = 2026;
  call_.month = 12;
  call_.day = 2;
  EXPECT_EQ(draw("A4L07D6R07E5R07F6R07G10L07H4R07I5L07M5L07W1L07V1L07P3L07"),
            "\xBA"
            "Ada \xB3 1:05p\xB3     \xB3      \xB3"
            "2026-12-02\xB3"
            "0:00\xB3<New>\xB3"
            "Local\xB3"
            "3\xB3"
            "1\xB3No \xBA\r\n");
}

TEST_F(Row, AZeroCountInBlackOnBlackKeepsTheRowWide) {
  // Bit 7 with foreground 0 keeps the column's black background, so the digit is invisible but
  // still written and the right border stays in place.
  settings_.zeroColour = 0x80;
  EXPECT_EQ(draw("1|1K3R0F"), "\xBA   0 \xBA\r\n");
  EXPECT_EQ(ansi_, "\x1B[34m\xBA\x1B[30m   0 \x1B[34m\xBA\r\n") << ansi_;
}

TEST_F(Row, CustomCountersShowCountsOrTheirTexts) {
  stores_.custom[0].search = "Door";
  stores_.custom[1].search = "Chat";
  // Only the second counter has display texts, so `b` shows words while `a` and `c` show figures,
  // 3 and 0.
  stores_.custom[1].shownWhenCounted = toCellString("Yes", 0x80);
  stores_.custom[1].shownWhenZero = toCellString("No", 0x80);
  call_.customHits[0] = 3;
  EXPECT_EQ(draw("a2R07b3L07c1L07"),
            "\xBA 3\xB3No \xB3"
            "0\xBA\r\n");
  call_.customHits[1] = 1;
  EXPECT_EQ(draw("b3L07"), "\xBAYes\xBA\r\n");
}

TEST_F(Row, LettersWithoutAFieldAreError9) {
  // The second layout has a valid column first, so the error arises in the middle of a row.
  for (const char* layout : {"X5L07", "A5L07Y5L07", "!5L07"}) {
    try {
      draw(layout);
      FAIL() << layout;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), kInvalidFieldType);
      EXPECT_EQ(fatalMessage(error).find("Invalid field type"), 14u);
    }
  }
  // Every other character that can stand as a letter, past the digits and '|'
  // that the layout reads as counts.
  const std::string fields = "ABCDEFGHIJKLMNOPQRSTUVWabcdefghijklmnopqrstuvwxyz";
  for (int c = 1; c < 256; ++c) {
    if ((c >= '0' && c <= '9') || c == '|') continue;
    // Where char is signed, values from 128 up become negative letters, and these must be rejected
    // as well.
    char letter = static_cast<char>(c);
    bool isField = fields.find(letter) != std::string::npos;
    try {
      draw(std::string(1, letter) + "5L07");
      // Reached only when the draw did not throw, so the letter must be a field.
      EXPECT_TRUE(isField) << c;
    } catch (const FatalError& error) {
      EXPECT_FALSE(isField) << c;
      EXPECT_EQ(error.code(), kInvalidFieldType);
    }
  }
}

// With every figure of the call 0, ZEROC changes the columns of the counts
// alone: K, L, O, T and the custom letters that show a number.
TEST_F(Row, OnlyCountsTakeTheZeroColour) {
  // Index 4 is the letter `e`: with display texts it shows no number, which is why `counts` leaves
  // it out.
  stores_.custom[4].shownWhenCounted = toCellString("Yes", kContextColour);
  stores_.custom[4].shownWhenZero = toCellString("No", kContextColour);
  const std::string counts = "KLOTabcdfghijklmnopqrstuvwxyz";
  for (char letter : std::string("ABCDEFGHIJKLMNOPQRSTUVWabcdefghijklmnopqrstuvwxyz")) {
    std::string layout = std::string(1, letter) + "6R07";
    // Draws first without a zero colour, as the baseline for the comparison.
    settings_.zeroColour = -1;
    draw(layout);
    std::string own = ansi_;
    settings_.zeroColour = 0x0C;
    draw(layout);
    // A letter missing from `counts` must give identical ANSI text both times.
    EXPECT_EQ(ansi_ != own, counts.find(letter) != std::string::npos) << letter;
  }
}

}  // namespace
}  // namespace mdr
