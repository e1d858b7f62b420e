/*
 * Checks the encoder at each length from one to four bytes, on values that are no characters, and
 * on a whole string.
 */
#include "utf8.h"

#include <gtest/gtest.h>

namespace mdrview {
namespace {

TEST(Utf8, EncodesEachLength) {
  struct Case {
    char32_t character;
    std::string bytes;
  };
  // 0xD800 is a surrogate and 0x110000 lies past the last code point, so both give the bytes of
  // U+FFFD.
  for (const Case& c :
       {Case{U'A', "A"}, Case{U'é', "\xC3\xA9"}, Case{U'═', "\xE2\x95\x90"},
        Case{char32_t{0x1F600}, "\xF0\x9F\x98\x80"}, Case{char32_t{0xD800}, "\xEF\xBF\xBD"},
        Case{char32_t{0x110000}, "\xEF\xBF\xBD"}}) {
    std::string out;
    appendUtf8(out, c.character);
    EXPECT_EQ(out, c.bytes) << static_cast<uint32_t>(c.character);
  }
  EXPECT_EQ(toUtf8(U"╔═╗ ok"), "╔═╗ ok");
}

}  // namespace
}  // namespace mdrview
