#include "common/fatal.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

// The messages' own words are ASCII; what they quote is the user's, so even
// a terminal that shows UTF-8 gets the message byte for byte.
TEST(FatalMessage, QuotesTheUsersTextAsGivenOnAnyConsole) {
  const struct {
    FatalError error;
    std::string message;
  } cases[] = {
      {FatalError::cannotOpenConfig("/bbs/caf\xC4/mdr-201.cnf"),
       "\nMDR Error 5: Can't open \"/bbs/caf\xC4/mdr-201.cnf\".\n"},
      {FatalError::invalidParameter(2, "/\xC4\xC4\xC4"),
       "\nMDR Error 14: Invalid parameter 2: \"/\xC4\xC4\xC4\"\n"},
      {FatalError::invalidFieldType('\xB3'),
       "\nMDR Error 9: Invalid field type \xB3 in CONFIG string.\n"},
      {FatalError::unknownKey("\xCD\xCD", 7),
       "\nMDR Error 8: Unknown label \"\xCD\xCD\" on line 7 of CNF file.\n"},
      {FatalError::tooManyParameters(5),
       "\nMDR Error 13: 5 parameters given (only 4 parameters exist!).\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fatalMessage(c.error), c.message);
    CapturedOutput terminal(ConsoleCharset::kUtf8);
    printFatalMessage(c.error, terminal);
    EXPECT_EQ(terminal.text(), c.message);
  }
}

}  // namespace
}  // namespace mdr
