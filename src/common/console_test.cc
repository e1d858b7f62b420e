/*
 * Checks how code page 437 bytes become UTF-8 and when a console converts at all. Expected texts
 * are written as hex escapes, so the encoding of the source cannot change them. Chosen bytes are
 * compared with known sequences, then the whole upper half goes through a small decoder, and last
 * a UTF-8 console and a byte console receive similar texts.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include <set>

namespace mdr {
namespace {

TEST(CodePage437AsUtf8, UpperHalfBecomesItsCharacters) {
  const struct {
    const char* text;
    const char* utf8;
  } cases[] = {
      {"\xC4", "\xE2\x94\x80"},                                  // U+2500, the banner's rule
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // U+2554 U+2550 U+2557
      {"\xB3", "\xE2\x94\x82"},                                  // U+2502
      {"\xDB", "\xE2\x96\x88"},                                  // U+2588
      {"\x80", "\xC3\x87"},                                      // U+00C7
      {"\x9E", "\xE2\x82\xA7"},                                  // U+20A7
      {"\xE1", "\xC3\x9F"},                                      // U+00DF
      {"\xFF", "\xC2\xA0"},                                      // U+00A0
      {"Valid\n\t\x1B[0m", "Valid\n\t\x1B[0m"},                  // below 0x80 every byte stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(codePage437AsUtf8(c.text), c.utf8) << c.text;
}

// Decodes one UTF-8 character that must fill `bytes`; 0 when it is not one.
char32_t decodeOne(const std::string& bytes) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  auto continuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  // Two bytes carry 5 and 6 bits: C3 87 gives 3 << 6 | 7, which is 0xC7.
  if (bytes.size() == 2 && (byte(0) & 0xE0) == 0xC0 && continuation(1))
    return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  // Three bytes carry 4, 6 and 6 bits: E2 94 80 gives 0x2000 | 0x500 | 0, which is U+2500.
  if (bytes.size() == 3 && (byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2))
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  return 0;
}

TEST(CodePage437AsUtf8, EveryUpperByteIsOneCharacterOfItsOwn) {
  std::set<char32_t> seen;
  // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
  // not end.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char32_t c = decodeOne(codePage437AsUtf8(std::string(1, static_cast<char>(byte))));
    EXPECT_GE(c, 0xA0u) << "byte " << byte;  // neither ASCII nor a C1 control
    // insert() reports false for a character already seen, so a table entry entered twice fails at
    // its second byte.
    EXPECT_TRUE(seen.insert(c).second) << "byte " << byte;
  }
}

TEST(Console, OwnTextsShowInUtf8AndTheUsersTextsStayAsGiven) {
  CapturedOutput terminal(ConsoleCharset::kUtf8);
  terminal.print("Valid Parameters\n\xC4\xC4\n");
  terminal.printUserText("caf\xC4.cnf");
  // Only the label is converted: 0xB3 grows to three bytes, while 0x82 and 0xE9 in the path stay
  // single bytes.
  terminal.printPathLine(" \xB3 ", "\x82t\xE9.log");
  EXPECT_EQ(terminal.text(),
            "Valid Parameters\n\xE2\x94\x80\xE2\x94\x80\n"
            "caf\xC4.cnf"
            " \xE2\x94\x82 \x82t\xE9.log\n");

  CapturedOutput pipe(ConsoleCharset::kBytes);
  pipe.print("\xC4\xC4\n");
  pipe.printPathLine(" \xB3 ", "\x82t\xE9.log");
  EXPECT_EQ(pipe.text(), "\xC4\xC4\n \xB3 \x82t\xE9.log\n");
}

}  // namespace
}  // namespace mdr
