#include "bulletin.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mdrview {
namespace {

TEST(Bulletin, CutsPagesAtTheWaitByte) {
  struct Case {
    std::string bytes;
    std::vector<std::string> pages;
  };
  const std::vector<Case> cases = {
      {"\x05\fone\r\nPress\x01\ftwo\r\nPress\r\n\x01", {"\fone\r\nPress", "\ftwo\r\nPress\r\n"}},
      {"\x05\x1b[0m\x1b[2JA\x01\x1b[3;1HB\x01\x1b[0m", {"\x1b[0m\x1b[2JA", "\x1b[3;1HB"}},
      // No 0x05 and no closing 0x01: still a page, as it draws something.
      {"just text", {"just text"}},
      // What follows the last page but draws nothing is not a page.
      {"\x05page\x01\x1b[0m  \r\n", {"page"}},
      {"\x05", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitBulletin(c.bytes).pages, c.pages) << c.bytes;
}

TEST(Bulletin, SamplesHaveThreePagesEach) {
  for (const char* name :
       {"callers.asc", "callers-plain.ans", "callers-fancy.ans", "noeol.asc", "noeol.ans"}) {
    EXPECT_EQ(splitBulletin(testing::readTestData(name)).pages.size(), 3u) << name;
  }
}

}  // namespace
}  // namespace mdrview
