/*
 * Drives the running sums past 16 bits, then past 32.
 */
#include "common/totals_table.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(TotalsTable, SumsGoPastSixteenBits) {
  CallerRecord call;
  call.dlCount = call.ulCount = call.pageCount = call.enteredCount = 255;
  call.customHits.fill(255);
  TotalsTable totals;
  // 300 * 255 is 76,500 and 300 * 1439 is 431,700; both exceed 65,535.
  for (int i = 0; i < 300; ++i) totals.add(call, 1439);
  for (size_t tally = 0; tally < kTallies; ++tally)
    EXPECT_EQ(totals.sums[tally], tally == kTallyMinutes ? 431700u : 76500u) << tally;

  // They wrap only past 32 bits.
  totals.sums[kTallyMinutes] = 0xFFFFFFFF;
  // One below 2^32 plus 2 leaves 1.
  totals.add(call, 2);
  EXPECT_EQ(totals.sums[kTallyMinutes], 1u);
}

}  // namespace
}  // namespace mdr
