#include "common/totals_table.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(TotalsTable, SumsGoPastSixteenBits) {
  CallerRecord call;
  call.dlCount = call.ulCount = call.pageCount = call.enteredCount = 255;
  call.customHits.fill(255);
  TotalsTable totals;
  for (int i = 0; i < 300; ++i) totals.add(call, 1439);
  for (uint32_t total : {totals.downloadTotal, totals.uploadTotal, totals.pageTotal,
                         totals.enteredTotal, totals.customTotals[0], totals.customTotals[25]})
    EXPECT_EQ(total, 76500u);
  EXPECT_EQ(totals.minuteTotal, 431700u);

  // They wrap only past 32 bits.
  totals.minuteTotal = 0xFFFFFFFF;
  totals.add(call, 2);
  EXPECT_EQ(totals.minuteTotal, 1u);
}

}  // namespace
}  // namespace mdr
