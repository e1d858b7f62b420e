/*
 * Runs the token, path, colour code and quoted string readers directly on literal text. Lines with
 * and without a line end are both used, because the readers must stop at either. Quoted strings
 * are compared with cells(), which builds the expected pairs of colour and character, so a code
 * that reaches one cell too far shows up.
 */
#include "config/value_syntax.h"

#include <gtest/gtest.h>

#include "common/fatal.h"

namespace mdr {
namespace {

TEST(CopyToken, DropsBlanksAndStopsAtTheStopOrLineEnd) {
  std::string token;
  std::string_view line = " LOG NAME\t= c:\\ bbs\\system.log\r\n";
  size_t stop = copyToken(line, 0, '=', token);
  EXPECT_EQ(token, "LOGNAME");
  EXPECT_EQ(line[stop], '=');
  stop = copyToken(line, stop + 1, '\0', token);
  EXPECT_EQ(token, "c:\\bbs\\system.log");
  EXPECT_EQ(line[stop], '\r');
  // With no "=" the result is the length, 9, one past the last byte.
  EXPECT_EQ(copyToken("no equals", 0, '=', token), 9u);
}

TEST(ReadPath, KeepsInnerBlanksAndDropsThoseAtTheEnds) {
  // The NUL case passes its length, since a view made from a plain literal would end at the NUL.
  const std::pair<std::string_view, std::string> cases[] = {
      {" Node Logs/node 1.log \t\r\n", "Node Logs/node 1.log"},
      {"\t C:\\BBS\\Node Logs\\NODE1.LOG", "C:\\BBS\\Node Logs\\NODE1.LOG"},
      {"a\t b", "a\t b"},
      {"   \r\n", ""},
      {"", ""},
      // Nothing else is special: a comment or quotes are part of the path.
      {" mdr.ans # today's\n", "mdr.ans # today's"},
      {" \"My Files/mdr.ans\" ", "\"My Files/mdr.ans\""},
      // The first line end or NUL ends it.
      {"one\rtwo", "one"},
      {std::string_view("a b \0c", 6), "a b"},
  };
  for (const auto& [text, path] : cases)
    EXPECT_EQ(readPath(text, 0), path) << ::testing::PrintToString(std::string(text));
  // Position 9 is the blank after the "=", which is trimmed.
  EXPECT_EQ(readPath("LOGNAME = x y", 9), "x y");
}

TEST(ColourCode, HexadecimalInEitherCaseWith00AsContext) {
  const std::pair<const char*, Attribute> cases[] = {
      {"1F", 0x1F},           {"1f", 0x1F}, {"4E", 0x4E},
      {"00", kContextColour}, {"4", 0x40},  // the end of the text counts as 0
      {"", kContextColour},   {"FF", 0xFF}, {"0c", 0x0C},
  };
  for (const auto& [text, attribute] : cases) EXPECT_EQ(readColourCode(text, 0), attribute) << text;
}

TEST(ColourCode, BadDigitQuotesTheTextFromTheCodeOn) {
  try {
    // Position 5 is the "1" after the "@". The error quotes from there, not from the bad "G", and
    // leaves off the line end.
    readColourCode("A=\"x@1Gabc\"\r\n", 5);
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kBadColourCode);
    EXPECT_EQ(error.text(), "1Gabc\"");
  }
  EXPECT_THROW(readColourCode("G0", 0), FatalError);
  // The literal is split because "\x800" would be read as one longer escape.
  EXPECT_THROW(readColourCode("\x80"
                              "0",
                              0),
               FatalError);
}

CellString cells(std::initializer_list<std::pair<Attribute, char>> list) {
  CellString result;
  for (auto [attribute, character] : list)
    result.push_back({attribute, static_cast<uint8_t>(character)});
  return result;
}

// A code is exactly two digits: in "@1FABCD" the "A" is text although it is a hexadecimal digit
// too.
TEST(QuotedString, ColourCodesHoldForTheRestOfANameString) {
  QuotedText text =
      readQuotedString("\"@1FABCD@1EEFGHI\"", 0, kContextColour, ColourReach::kRestOfString);
  ASSERT_TRUE(text.closed);
  EXPECT_EQ(text.cells, cells({{0x1F, 'A'},
                               {0x1F, 'B'},
                               {0x1F, 'C'},
                               {0x1F, 'D'},
                               {0x1E, 'E'},
                               {0x1E, 'F'},
                               {0x1E, 'G'},
                               {0x1E, 'H'},
                               {0x1E, 'I'}}));
  // The escaped quote does not close the string, and "@00" returns to the context colour, 0x80.
  text = readQuotedString("\"a@@b@\"c@0Cd@00e\"", 0, kContextColour, ColourReach::kRestOfString);
  EXPECT_EQ(text.cells, cells({{0x80, 'a'},
                               {0x80, '@'},
                               {0x80, 'b'},
                               {0x80, '"'},
                               {0x80, 'c'},
                               {0x0C, 'd'},
                               {0x80, 'e'}}));
}

TEST(QuotedString, BorderCodesColourOnlyTheNextCell) {
  QuotedText text = readQuotedString("\"@0Cab@1F@@c\"", 0, 0x04, ColourReach::kNextCharacter);
  EXPECT_EQ(text.cells, cells({{0x0C, 'a'}, {0x04, 'b'}, {0x1F, '@'}, {0x04, 'c'}}));
}

TEST(QuotedString, UnterminatedAtTheLineEnd) {
  // Two strings end inside a colour code, and in the last one the closing quote stands after a
  // line feed, where it no longer counts.
  for (const char* line : {"\"abc\r\n", "\"abc", "\"ab@", "\"ab@1", "\"a\nb\""}) {
    QuotedText text = readQuotedString(line, 0, kContextColour, ColourReach::kRestOfString);
    EXPECT_FALSE(text.closed) << line;
  }
}

}  // namespace
}  // namespace mdr
