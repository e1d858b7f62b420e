#include "terminal_input.h"

#include <gtest/gtest.h>

namespace mdrview {
namespace {

TEST(TerminalInput, SpeaksUtf8AndThePcDialect) {
  struct Case {
    std::string page;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"\xC9\xCD\xBB G\x94teborg", "╔═╗ Göteborg"},
      {"\fnext", "\x1b[2J\x1b[Hnext"},
      {"\x1b[0m\x1b[2Jtop", "\x1b[0m\x1b[2Jtop"},
      {"\x1b[J\x1b[1J", "\x1b[J\x1b[1J"},
      {"\x1b[0;1;44;36mA\x1b[5CB\x1b[K\x1b[B", "\x1b[0;1;44;36mA\x1b[5CB\x1b[K\x1b[B"},
      // High bytes inside a sequence would be a broken sequence, never a glyph there.
      {"a\x03z\x7F", "a♥z⌂"},
      {"tab\there\b\a", "tab\there\b\a"},
      {std::string("nul\0!", 5), "nul!"},
      // A VT terminal would switch to line drawing here, or wait for the sequence to end.
      {"\x1b(0q\x1b[12", "0q"},
      {"\x1b"
       "7a\x1b"
       "8",
       "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(toTerminalInput(c.page), c.input) << c.page;
}

}  // namespace
}  // namespace mdrview
