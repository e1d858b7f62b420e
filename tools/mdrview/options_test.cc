/*
 * Feeds argument lists, without a program name, to parseOptions and checks either the Options it
 * returns or the message of the UsageError it throws. Accepted command lines are compared field by
 * field. Refused ones run through a table that pairs the arguments with the exact message
 * expected.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace mdrview {
namespace {

TEST(Options, ReadsEveryOption) {
  // Values arrive both as the next argument and after "=", and short names mix with long ones.
  Options options = parseOptions({"--all", "-W", "40", "--height=10", "--html", "out.html",
                                  "--png=pics", "--plain", "--blink-bright", "--title", "My BBS",
                                  "--scale", "3", "callers.ans"});
  EXPECT_TRUE(options.all);
  EXPECT_EQ(options.width, 40);
  EXPECT_EQ(options.height, 10);
  EXPECT_EQ(options.htmlOut, "out.html");
  EXPECT_EQ(options.pngOut, "pics");
  EXPECT_TRUE(options.plain);
  EXPECT_EQ(options.blink, BlinkStyle::kBrightBackground);
  EXPECT_EQ(options.title, "My BBS");
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.file, "callers.ans");
}

TEST(Options, DefaultsAndOrder) {
  // In "-aH" the a takes no value, so H can follow it in the same argument and take "30" from the
  // next one. The file may come before the options.
  Options options = parseOptions({"callers.asc", "-aH", "30"});
  EXPECT_TRUE(options.all);
  EXPECT_EQ(options.height, 30);
  EXPECT_EQ(options.width, std::nullopt);
  EXPECT_FALSE(options.htmlOut || options.pngOut || options.plain);
  EXPECT_EQ(options.blink, BlinkStyle::kBlink);
  EXPECT_EQ(options.scale, 1);
  EXPECT_EQ(options.file, "callers.asc");
  // A file whose name starts with a dash comes after "--".
  EXPECT_EQ(parseOptions({"--", "-odd.ans"}).file, "-odd.ans");
  // Asking for help or the version needs no bulletin file.
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_TRUE(parseOptions({"-V"}).version);
}

TEST(Options, RejectsWhatCannotBeFollowed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Messages repeat the option as typed, so -H is not reported as --height. Numbers are tried just
  // outside their range: 0 and 256 for 1 to 255, 9 for 1 to 8.
  const std::vector<Case> cases = {
      {{}, "no bulletin file given"},
      {{"a.ans", "b.ans"}, "one bulletin file at a time, not 2"},
      {{"--colour", "a.ans"}, "unknown option --colour"},
      {{"-x", "a.ans"}, "unknown option -x"},
      {{"--all=yes", "a.ans"}, "--all takes no value"},
      {{"a.ans", "--width"}, "--width needs a value"},
      {{"a.ans", "-H"}, "-H needs a value"},
      {{"a.ans", "--html"}, "--html needs a value"},
      {{"--width", "0", "a.ans"}, "--width wants a whole number from 1 to 255, not '0'"},
      {{"--width", "256", "a.ans"}, "--width wants a whole number from 1 to 255, not '256'"},
      {{"--height", "24x", "a.ans"}, "--height wants a whole number from 1 to 255, not '24x'"},
      {{"--scale", "9", "a.ans"}, "--scale wants a whole number from 1 to 8, not '9'"},
      {{"--html=", "a.ans"}, "--html needs a file name"},
  };
  for (const Case& c : cases) {
    try {
      parseOptions(c.arguments);
      // Reached only when parseOptions returns instead of throwing.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace mdrview
