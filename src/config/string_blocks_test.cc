/*
 * Feeds short block texts through the key section reader and then the block reader, and checks the
 * stores or the error message that comes out. readBlocks() puts a CONFIG line in front of each
 * text, so that the first "$" line ends the key section and its header is handed on. It also
 * catches a FatalError and keeps it as text, so a test can expect an empty error or compare the
 * whole message.
 */
#include "config/string_blocks.h"

#include <gtest/gtest.h>

#include "common/fatal.h"
#include "config/config_reader.h"
#include "unit_support.h"

namespace mdr {
namespace {

using testing::errorText;

// The stores keep whatever was read before an error; an empty `error` means that nothing was
// thrown.
struct Blocks {
  TextStores stores;
  std::string error;
};

// Reads `blocks` as the part of a configuration file after its key section.
Blocks readBlocks(const std::string& blocks) {
  Blocks result;
  Settings settings;
  testing::TextReader file("CONFIG = A20L0F\r\n" + blocks);
  try {
    // Without a header the stores stay empty and no error is set.
    if (auto header = readKeySection(file.reader(), settings))
      readStringBlocks(file.reader(), *header, result.stores);
  } catch (const FatalError& error) {
    result.error = fatalMessage(error);
  }
  return result;
}

// A missing text becomes "(none)", so a failed lookup shows as a mismatch instead of a null
// dereference. Colours are dropped; tests that care read `attribute` themselves.
std::string textOf(const CellString* cells) {
  if (cells == nullptr) return "(none)";
  std::string text;
  for (const Cell& cell : *cells) text += static_cast<char>(cell.character);
  return text;
}

TEST(StringBlocks, NumberedBlocksKeepFileOrderAndSignedKeys) {
  // Only the first six characters name a block, so the words after $SPEED do no harm, and the "#"
  // line between two entries is skipped.
  Blocks blocks = readBlocks(
      "$LEVEL\r\n-1 = \"New\"\r\n# comment\r\n10 = \"@0AUser\"\r\n10 = \"Second\"\r\n"
      "$SPEED extra words\r\n38400 = \"Fast\"\r\n");
  ASSERT_EQ(blocks.error, "");
  EXPECT_EQ(textOf(blocks.stores.levels.find(-1)), "New");
  EXPECT_EQ(textOf(blocks.stores.levels.find(10)), "User");  // the first match wins
  // "@0A" is used up as the colour code, so the first cell is the "U".
  EXPECT_EQ(blocks.stores.levels.find(10)->front().attribute, 0x0A);
  EXPECT_EQ(textOf(blocks.stores.speeds.find(38400)), "Fast");
}

TEST(StringBlocks, EventLettersIgnoreCaseLabelLettersDoNot) {
  Blocks blocks = readBlocks(
      "$EVENT\r\nc = \"lower\"\r\nC = \"upper\"\r\n"
      "$LABEL\r\nc = \"lower\"\r\nC = \"upper\"\r\n");
  ASSERT_EQ(blocks.error, "");
  // Both lines land in slot 2 ('C' - 'A'), and the later one replaces the earlier, unlike in the
  // numbered blocks.
  EXPECT_EQ(textOf(blocks.stores.events.at(2)), "upper");
  EXPECT_EQ(textOf(blocks.stores.labels.at(2)), "upper");
  // Lowercase letters follow the 26 capitals: 26 + 2 = 28.
  EXPECT_EQ(textOf(blocks.stores.labels.at(28)), "lower");
}

TEST(StringBlocks, IgnoreNamesAreExactAndStrayLinesArePassedOver) {
  Blocks blocks = readBlocks(
      "$IGNORE\r\n\"Sysop \"\r\nstray word\r\n\"Night Owl\"\r\n"
      "$LEVEL\r\n5 = \"Five\"\r\n");
  ASSERT_EQ(blocks.error, "");
  // The blank before the closing quote is part of the name.
  EXPECT_TRUE(blocks.stores.ignored.contains("Sysop "));
  EXPECT_FALSE(blocks.stores.ignored.contains("Sysop"));
  EXPECT_FALSE(blocks.stores.ignored.contains("night owl"));
  EXPECT_TRUE(blocks.stores.ignored.contains("Night Owl"));
  // The block after the stray line is still read.
  EXPECT_EQ(textOf(blocks.stores.levels.find(5)), "Five");
}

TEST(StringBlocks, CustomCountersWithAndWithoutDisplayTexts) {
  Blocks blocks = readBlocks(
      "$CUSTOM\r\nab = \"Door\"\r\nm = \"Chat\" \"Yes\" \"@0CNo\"\r\n"
      "m = \"Talk\"\r\n");
  ASSERT_EQ(blocks.error, "");
  EXPECT_TRUE(blocks.stores.customBlockSeen);
  // The label "ab" is filed under its first letter, slot 0.
  EXPECT_EQ(blocks.stores.custom[0].search, "Door");
  EXPECT_FALSE(blocks.stores.custom[0].hasDisplayTexts());
  // A later line for a letter replaces all of its texts.
  EXPECT_EQ(blocks.stores.custom[12].search, "Talk");
  EXPECT_FALSE(blocks.stores.custom[12].hasDisplayTexts());

  // Read afresh, because the later "m" line above removed the display texts.
  Blocks shown = readBlocks("$CUSTOM\r\nm = \"Chat\" \"Yes\" \"@0CNo\"\r\n");
  EXPECT_EQ(textOf(&*shown.stores.custom[12].shownWhenCounted), "Yes");
  EXPECT_EQ(shown.stores.custom[12].shownWhenZero->front().attribute, 0x0C);
}

TEST(StringBlocks, EachBlockError) {
  // In the $CUSTOM case without "=" the label is reported with its blanks dropped, `q "x"` as
  // `q"x"`. A lone display text is refused: there must be two or none.
  const std::pair<std::string, std::string> cases[] = {
      {"$level\r\n", errorText(15, "Unknown string block: \"$level\"\n")},
      {"$LEV\r\n", errorText(15, "Unknown string block: \"$LEV\"\n")},
      {"$LEVEL\r\n5 \"Five\"\r\n", errorText(3, "Bad label definition:\"5 \"Five\"\"\n")},
      {"$LEVEL\r\n5 = Five\r\n", errorText(4, "Bad string definition: 5 = Five\n")},
      {"$LEVEL\r\n5 = \"Five\r\n", errorText(4, "Bad string definition: 5 = \"Five\n")},
      {"$EVENT\r\n1 = \"One\"\r\n", errorText(3, "Bad label definition:\"1 = \"One\"\"\n")},
      {"$EVENT\r\n = \"None\"\r\n", errorText(3, "Bad label definition:\" = \"None\"\"\n")},
      {"$LABEL\r\nA = \"@QQx\"\r\n", errorText(2, "Bad colour code: \"QQx\"\".\n")},
      {"$IGNORE\r\n\"open\r\n", errorText(4, "Bad string definition: \"open\n")},
      {"$CUSTOM\r\nq \"x\"\r\n", errorText(3, "Bad label definition:\"q\"x\"\"\n")},
      {"$CUSTOM\r\nQ = \"x\"\r\n",
       errorText(16,
                 "Label in $CUSTOM block must be a single lowercase letter.\n"
                 "              (Label is now \"Q\".)\n")},
      {"$CUSTOM\r\n1a = \"x\"\r\n",
       errorText(16,
                 "Label in $CUSTOM block must be a single lowercase letter.\n"
                 "              (Label is now \"1a\".)\n")},
      {"$CUSTOM\r\nq = \"x\" \"one\"\r\n",
       errorText(4, "Bad string definition: q = \"x\" \"one\"\n")},
      {"$CUSTOM\r\nq = \"x\" \"one\" \"two\r\n",
       errorText(4, "Bad string definition: q = \"x\" \"one\" \"two\n")},
  };
  for (const auto& [blocks, message] : cases)
    EXPECT_EQ(readBlocks(blocks).error, message) << blocks;
}

TEST(StringBlocks, CapacitiesAreNumberedErrors) {
  std::string levels = "$LEVEL\r\n";
  for (int i = 0; i < 24; ++i) levels += std::to_string(i) + " = \"x\"\r\n";
  EXPECT_EQ(readBlocks(levels).error, "");
  EXPECT_EQ(readBlocks(levels + "24 = \"x\"\r\n").error,
            errorText(4, "Bad string definition: 24 = \"x\"\n"));

  // 2000 bytes hold eight labels of 124 cells (249 bytes each) but not nine.
  std::string labels = "$LABEL\r\n";
  // Each cell takes two bytes and each label one more: 2 * 124 + 1 = 249, so eight take 1992.
  std::string text(124, 'l');
  for (char letter = 'A'; letter < 'A' + 8; ++letter)
    labels += std::string(1, letter) + "=\"" + text + "\"\r\n";
  EXPECT_EQ(readBlocks(labels).error, "");
  // The ninth label repeats "A", so replacing a label does not give its room back.
  EXPECT_EQ(readBlocks(labels + "A=\"" + text + "\"\r\n").error,
            errorText(4, "Bad string definition: A=\"" + text + "\"\n"));

  std::string names = "$IGNORE\r\n";
  for (int i = 0; i < 256; ++i) names += "\"n" + std::to_string(i) + "\"\r\n";
  EXPECT_EQ(readBlocks(names).error, "");
  EXPECT_EQ(readBlocks(names + "\"one too many\"\r\n").error,
            errorText(25, "Too many $IGNORE names -- pointer/text table overflow.\n"));
}

}  // namespace
}  // namespace mdr
