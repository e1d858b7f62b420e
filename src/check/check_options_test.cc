/*
 * Tests parseCheckOptions(): how it divides arguments between mdr and the checker, and which ones
 * it refuses.
 */
#include "check/check_options.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(CheckOptions, MdrsParametersAndTheChecksOwn) {
  // "-log=x.log" has a single dash, so it must come through as a parameter of mdr's, in its place.
  CheckOptions options =
      parseCheckOptions({"/CNF=board.cnf", "--calls", "-log=x.log", "--date=2024-02-29", "--json",
                         "/ANS", "too", "many", "parameters"});
  EXPECT_EQ(options.mdrParameters, (std::vector<std::string>{"/CNF=board.cnf", "-log=x.log", "/ANS",
                                                             "too", "many", "parameters"}));
  EXPECT_TRUE(options.listCalls);
  EXPECT_TRUE(options.json);
  ASSERT_TRUE(options.date);
  EXPECT_EQ(options.date->day, 29);
  EXPECT_EQ(options.date->month, 2);
  EXPECT_EQ(options.date->year, 2024);
  EXPECT_FALSE(parseCheckOptions({}).date);
}

TEST(CheckOptions, BadOptionsAreUsageErrors) {
  // Days that do not exist, dates of the wrong length, a date without "=", misspelt names and
  // capitals must all throw.
  for (const char* bad :
       {"--date=2025-02-29", "--date=2026-13-01", "--date=26-12-22", "--date=2026-1-22", "--date",
        "--dates=2026-12-22", "--frobnicate", "--CALLS"})
    EXPECT_THROW(parseCheckOptions({bad}), CheckUsageError) << bad;
}

}  // namespace
}  // namespace mdr
