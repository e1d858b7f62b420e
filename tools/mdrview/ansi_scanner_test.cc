/*
 * Runs AnsiScanner over literal byte strings and compares what comes out. The first test checks
 * how input is cut into tokens, broken sequences included. The second takes one CSI token and
 * checks its numbers and final byte.
 */
#include "ansi_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mdrview {
namespace {

using Kind = AnsiToken::Kind;

// Drains the scanner until it returns nothing, copying each token's view into a string of its own.
std::vector<std::pair<Kind, std::string>> scan(std::string_view input) {
  std::vector<std::pair<Kind, std::string>> tokens;
  AnsiScanner scanner(input);
  while (auto token = scanner.next()) tokens.emplace_back(token->kind, std::string(token->bytes));
  return tokens;
}

TEST(AnsiScanner, SplitsTextControlsAndSequences) {
  struct Case {
    std::string input;
    std::vector<std::pair<Kind, std::string>> tokens;
  };
  // Some literals are split, as in "\x1b" "7x", because a hex escape swallows every hex digit
  // after it.
  const std::vector<Case> cases = {
      {"ab\xC9\xCD", {{Kind::kText, "ab\xC9\xCD"}}},
      {"x\r\ny",
       {{Kind::kText, "x"}, {Kind::kControl, "\r"}, {Kind::kControl, "\n"}, {Kind::kText, "y"}}},
      {"\x1b[0;1;44;36mA", {{Kind::kCsi, "\x1b[0;1;44;36m"}, {Kind::kText, "A"}}},
      {"\x1b[K\x1b[B", {{Kind::kCsi, "\x1b[K"}, {Kind::kCsi, "\x1b[B"}}},
      {"\x1b[?25l", {{Kind::kCsi, "\x1b[?25l"}}},
      {"\x1b"
       "7x",
       {{Kind::kEscape,
         "\x1b"
         "7"},
        {Kind::kText, "x"}}},
      {"\x1b[12", {{Kind::kEscape, "\x1b[12"}}},
      {"\x1b[1\xC9", {{Kind::kEscape, "\x1b[1"}, {Kind::kText, "\xC9"}}},
      {"\x1b", {{Kind::kEscape, "\x1b"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.input), c.tokens) << c.input;
}

TEST(AnsiScanner, ReadsNumericParameters) {
  struct Case {
    std::string sequence;
    std::vector<int> numbers;
  };
  const std::vector<Case> cases = {
      {"\x1b[0;1;44;36m", {0, 1, 44, 36}},
      {"\x1b[5;1H", {5, 1}},
      {"\x1b[;7H", {-1, 7}},
      {"\x1b[H", {-1}},
      {"\x1b[12C", {12}},
  };
  // Passing -1 makes a missing parameter visible: "\x1b[;7H" gives -1 and 7, and "\x1b[H" gives a
  // single -1, not an empty list.
  for (const Case& c : cases) {
    AnsiScanner scanner(c.sequence);
    auto token = scanner.next();
    ASSERT_TRUE(token);
    ASSERT_EQ(token->kind, Kind::kCsi);
    EXPECT_EQ(token->numbers(-1), c.numbers) << c.sequence;
    EXPECT_EQ(token->final(), c.sequence.back());
  }
}

}  // namespace
}  // namespace mdrview
