/*
 * Checks which pieces LineReader hands out and where it stands in the file after each. Most tests
 * collect the pieces into a vector and compare it with the expected lines, using small blocks to
 * make the buffer refill in the middle of lines. The others rewind, take pieces back, let the file
 * grow between opening and reading, or try paths that must not open.
 */
#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/memory_file_system.h"
#include "unit_support.h"

namespace mdr {
namespace {

// Copies each line, because the view from next() is valid only until the following call.
std::vector<std::string> linesOf(const std::string& content, size_t blockSize = 1024) {
  testing::TextReader file(content, blockSize);
  std::vector<std::string> lines;
  std::string_view line;
  while (file.reader().next(line)) lines.emplace_back(line);
  return lines;
}

TEST(LineReader, KeepsLineEndsOfEitherKind) {
  EXPECT_EQ(linesOf("one\r\ntwo\nthree"), (std::vector<std::string>{"one\r\n", "two\n", "three"}));
  // An empty file has no lines, not one empty line.
  EXPECT_EQ(linesOf(""), std::vector<std::string>{});
  EXPECT_EQ(linesOf("\n\n"), (std::vector<std::string>{"\n", "\n"}));
}

TEST(LineReader, CutsLongLinesInto254BytePieces) {
  std::string longLine(600, 'x');
  auto lines = linesOf(longLine + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(254, 'x'));
  EXPECT_EQ(lines[1], std::string(254, 'x'));
  // 600 - 2 * 254 leaves 92 bytes, and the line end stays with the last piece.
  EXPECT_EQ(lines[2], std::string(92, 'x') + "\r\n");
  EXPECT_EQ(lines[3], "next\r\n");
  // A line of exactly 253 bytes and its LF is one piece; one byte more is two.
  EXPECT_EQ(linesOf(std::string(253, 'y') + "\n").size(), 1u);
  EXPECT_EQ(linesOf(std::string(254, 'y') + "\n"),
            (std::vector<std::string>{std::string(254, 'y'), "\n"}));
}

TEST(LineReader, TextEndsAtNulButThePieceIsConsumedWhole) {
  // The length is given because a string built from the literal alone would stop at the first NUL.
  std::string content("ab\0cd\nef\0\0\ngh\n", 14);
  EXPECT_EQ(linesOf(content), (std::vector<std::string>{"ab", "ef", "gh\n"}));
  std::string leading("\0xyz\n", 5);
  // The text is empty but next() still returns true, so an empty text does not mean the end.
  EXPECT_EQ(linesOf(leading), (std::vector<std::string>{""}));
}

TEST(LineReader, LinesAcrossBlockBoundariesAreWhole) {
  std::string content;
  for (int i = 0; i < 2000; ++i) content += "line " + std::to_string(i) + "\r\n";
  // The lines come to 20890 bytes, so a buffer of 600 has to be refilled many times, often with
  // part of a line kept.
  auto lines = linesOf(content, 600);
  ASSERT_EQ(lines.size(), 2000u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(lines[i], "line " + std::to_string(i) + "\r\n");
}

TEST(LineReader, RewindAndLimitRepeatTheSameLines) {
  testing::TempFile file("a\nb\nc\n");
  NativeFileSystem files;
  LineReader reader(512);
  ASSERT_TRUE(reader.open(files, file.path()));
  std::string_view line;
  while (reader.next(line)) {
  }
  EXPECT_EQ(reader.position(), 6u);
  file.append("d\n");  // the board writes on
  // The position is 6, the end of "c\n", so the second pass must stop before the added "d\n".
  reader.limitTo(reader.position());
  ASSERT_TRUE(reader.rewind());
  std::vector<std::string> again;
  while (reader.next(line)) again.emplace_back(line);
  EXPECT_EQ(again, (std::vector<std::string>{"a\n", "b\n", "c\n"}));
}

TEST(LineReader, ReadsAFileThatGrowsFarPastWhatItHeldWhenOpened) {
  // A small file gets a small buffer; lines the board adds meanwhile, many
  // times more than it held, still come out whole.
  MemoryFileSystem files;
  ASSERT_EQ(files.put("node1.log", "first\r\n"), 0);
  LineReader reader;
  ASSERT_TRUE(reader.open(files, "node1.log"));
  std::string added;
  std::vector<std::string> expected = {"first\r\n"};
  for (int i = 0; i < 3000; ++i) {
    expected.push_back("line " + std::to_string(i) + "\r\n");
    added += expected.back();
  }
  // Nothing has been read yet: open() only sized the buffer, at 7 + 4096 bytes, and 31890 more
  // bytes now have to pass through it.
  ASSERT_EQ(files.append("node1.log", added), 0);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  EXPECT_EQ(lines, expected);
}

TEST(LineReader, APieceTakenBackComesAgainFromItsStart) {
  // Each piece is read, taken back and read again: short lines, NUL bytes,
  // the pieces of a long line, and small blocks that end inside lines.
  std::string content("ab\0cd\nef\n", 9);
  content += std::string(600, 'x') + "\r\n";
  for (int i = 0; i < 300; ++i) content += "line " + std::to_string(i) + "\r\n";
  const std::vector<std::string> expected = linesOf(content, 1024);
  // The content is 3501 bytes: the two small blocks refill on the way, while the default one holds
  // it whole.
  for (size_t blockSize : {size_t{512}, size_t{600}, LineReader::kDefaultBlock}) {
    testing::TextReader file(content, blockSize);
    LineReader& reader = file.reader();
    std::vector<std::string> lines;
    std::string_view line;
    // `start` is taken before each next(), as the place unread() has to return to.
    for (uint64_t start = reader.position(); reader.next(line); start = reader.position()) {
      std::string first(line);
      reader.unread();
      ASSERT_EQ(reader.position(), start);
      reader.unread();  // nothing more to take back
      ASSERT_TRUE(reader.next(line));
      ASSERT_EQ(std::string(line), first);
      lines.push_back(first);
    }
    EXPECT_EQ(lines, expected) << blockSize;
    // The failed next() has forgotten the last piece; otherwise this would bring the final line
    // back.
    reader.unread();  // at the end, after a next() that found nothing
    EXPECT_FALSE(reader.next(line));
  }
}

TEST(LineReader, ThePieceAsTheFileHoldsItNulBytesIncluded) {
  std::string content("ab\0cd\n", 6);
  content += std::string(300, 'x') + "\n";
  testing::TextReader file(content, 512);
  LineReader& reader = file.reader();
  std::string_view line;
  std::vector<std::string> pieces;
  while (reader.next(line)) {
    // The pieces start at 0, 6 and 6 + 254 = 260; the first counts all 6 bytes of "ab\0cd\n",
    // though its text is only "ab".
    EXPECT_EQ(reader.position() - reader.lastPiece().size(),
              pieces.empty() ? 0 : 6 + 254 * (pieces.size() - 1));
    pieces.emplace_back(reader.lastPiece());
    reader.unread();
    EXPECT_TRUE(reader.lastPiece().empty());
    // Reads the piece again after unread(); without this the loop would never move on.
    reader.next(line);
  }
  EXPECT_EQ(pieces, (std::vector<std::string>{std::string("ab\0cd\n", 6), std::string(254, 'x'),
                                              std::string(46, 'x') + "\n"}));
  EXPECT_TRUE(reader.lastPiece().empty());
}

TEST(LineReader, DirectoriesDoNotOpen) {
  NativeFileSystem files;
  LineReader reader;
  // A folder can be opened for reading on POSIX, so it is the status check that turns it away with
  // EISDIR.
  EXPECT_FALSE(reader.open(files, "/"));
  EXPECT_EQ(reader.openError(), EISDIR);
  EXPECT_FALSE(reader.open(files, "/nonexistent/file"));
  EXPECT_EQ(reader.openError(), ENOENT);
  EXPECT_FALSE(reader.open(files, "/dev/null"));
  EXPECT_EQ(reader.openError(), InputFile::kNotARegularFile);
  testing::TempFile log("a\n");
  EXPECT_TRUE(reader.open(files, log.path()));
  // A successful open clears the error left by the failed one before it.
  EXPECT_EQ(reader.openError(), 0);
}

}  // namespace
}  // namespace mdr
