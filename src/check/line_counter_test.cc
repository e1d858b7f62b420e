/*
 * Tests that LineCounter numbers lines by their line feeds and gives a reread piece its old
 * number.
 */
#include "check/line_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_support.h"

namespace mdr {
namespace {

TEST(LineCounter, NumbersLinesByTheirLineFeedsWhateverThePieces) {
  // The second line, 302 bytes with its ending, exceeds the reader's 254-byte pieces and arrives
  // as two, seen as "2" and "2+"; the last has no line feed and still counts as 4.
  std::string content = "one\r\n" + std::string(300, 'x') + "\r\n\r\nlast";
  testing::TextReader file(content, 512);
  LineReader& reader = file.reader();
  LineCounter counter;
  std::vector<std::string> seen;
  std::string_view line;
  while (reader.next(line)) {
    LineCounter::Piece piece = counter.count(reader);
    seen.push_back(std::to_string(piece.line) + (piece.continues ? "+" : ""));
    // A piece taken back and read again keeps its number.
    reader.unread();
    reader.next(line);
    LineCounter::Piece again = counter.count(reader);
    EXPECT_TRUE(again.again);
    EXPECT_EQ(again.line, piece.line);
    EXPECT_EQ(again.continues, piece.continues);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "2+", "3", "4"}));
  EXPECT_EQ(counter.line(), 4u);
}

}  // namespace
}  // namespace mdr
