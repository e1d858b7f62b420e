/*
 * Runs tables of texts through both readers and compares the flag, the value and the end position,
 * since callers can go on reading from that position.
 */
#include "common/decimal.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

struct DecimalCase {
  const char* text;
  bool found;
  uint32_t value;
  size_t end;
};

TEST(ReadDecimal, SignsDigitsAndWrapAround) {
  // 4294967297 is 2^32 + 1, so it wraps to 1. A lone "-" is not a number, yet its end is 1 because
  // readDecimal keeps the sign it took.
  const DecimalCase cases[] = {
      {"25", true, 25, 2},       {"-1", true, 0xFFFFFFFFu, 2}, {"+7x", true, 7, 2},
      {"70000", true, 70000, 5}, {"4294967297", true, 1, 10},  // modulo 2^32
      {"", false, 0, 0},         {"x12", false, 0, 0},         {"-", false, 0, 1},
      {" 5", false, 0, 0},  // no blanks skipped
  };
  for (const auto& c : cases) {
    DecimalNumber number = readDecimal(c.text);
    EXPECT_EQ(number.found, c.found) << c.text;
    EXPECT_EQ(number.value, c.value) << c.text;
    EXPECT_EQ(number.end, c.end) << c.text;
  }
}

TEST(ScanDecimal, SkipsWhiteSpaceAndNeedsADigit) {
  // In the second case three white space bytes, the sign and one digit make the end 5.
  const DecimalCase cases[] = {
      {"  2400 baud", true, 2400, 6},
      {"\t\r\n-3", true, 0xFFFFFFFDu, 5},
      {"   ", false, 0, 3},
      {" -x", false, 0, 1},
  };
  for (const auto& c : cases) {
    DecimalNumber number = scanDecimal(c.text);
    EXPECT_EQ(number.found, c.found) << c.text;
    EXPECT_EQ(number.value, c.value) << c.text;
    EXPECT_EQ(number.end, c.end) << c.text;
  }
}

}  // namespace
}  // namespace mdr
