/*
 * Checks which body text decides a line that holds several, above all "Alias :" against "level =",
 * and at which offset the deciding text begins.
 */
#include "log/line_classifier.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(LineClassifier, AnAliasHoldingALevelIsAnAliasLine) {
  struct Case {
    const char* line;
    BodyLine kind;
    size_t position;
  };
  // Positions count from zero: a date, a time and two blanks put "Alias :" at 17. The first "level
  // =" is the one compared, so a second one after the alias changes nothing.
  const Case cases[] = {
      {"Alias : level = 10", BodyLine::kAlias, 0},
      {"22-Dec-26 09:01  Alias : Top level = 5", BodyLine::kAlias, 17},
      {"Alias : Newuser ques level = 1", BodyLine::kAlias, 0},
      // With "level =" first the line is a level line, as before.
      {"level = 30 Alias : Boss", BodyLine::kLevel, 0},
      {"x level = 1 Alias : y level = 2", BodyLine::kLevel, 2},
      {"level = 5", BodyLine::kLevel, 0},
      {"Alias : Ada", BodyLine::kAlias, 0},
      {"Message entered on board level = 3", BodyLine::kLevel, 25},
      {"User offline level = 3", BodyLine::kLevel, 13},
      {"Alias : Eve ser offline", BodyLine::kAlias, 0},
  };
  LineClassifier classifier;
  for (const Case& c : cases) {
    Classified found = classifier.classifyBodyLine(c.line);
    EXPECT_EQ(found.kind, c.kind) << c.line;
    EXPECT_EQ(found.position, c.position) << c.line;
  }
}

}  // namespace
}  // namespace mdr
