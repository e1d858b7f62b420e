/*
 * Checks the code page 437 mapping in both directions. Bytes from 0x20 up are compared with iconv,
 * screen glyphs of control bytes with a short list, and the reverse mapping by a round trip.
 */
#include "cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace mdrview {
namespace {

// glibc's own code page 437 table decides every byte that is a character there.
char32_t iconvCp437(uint8_t byte) {
  // Naming the byte order keeps iconv from writing a byte order mark, so four bytes of output are
  // enough.
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = 4;
  EXPECT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<size_t>(-1));
  iconv_close(converter);
  // Joins the bytes lowest first: 0xC9 comes back as 54 25 00 00, which makes U+2554.
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(Cp437, PrintableBytesMatchTheSystemTable) {
  // 0x7F is DEL to iconv but a house glyph on the PC screen.
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;
    EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(byte)), iconvCp437(static_cast<uint8_t>(byte)))
        << "byte " << byte;
  }
}

TEST(Cp437, ScreenGlyphsOfControlBytes) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  };
  for (Case c : {Case{0x01, U'☺'}, Case{0x05, U'♣'}, Case{0x0C, U'♀'}, Case{0x1B, U'←'},
                 Case{0x1F, U'▼'}, Case{0x7F, U'⌂'}}) {
    EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
  }
}

TEST(Cp437, EveryByteComesBack) {
  // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never end the loop.
  for (int byte = 0; byte <= 0xFF; ++byte) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
  }
}

TEST(Cp437, CharactersTheCodePageLacks) {
  for (char32_t c : {U'€', U'ł', U'ő', U'\uFFFD', char32_t{0x1F600}}) {
    EXPECT_EQ(unicodeToCp437(c), std::nullopt) << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace mdrview
