// Running sums over the calls shown, printed by the totals row. 32-bit, so
// that a long listing's total time does not wrap at 65,535 minutes; they
// wrap only past 2^32.
#pragma once

#include <array>
#include <cstdint>

#include "common/caller_record.h"

namespace mdr {

struct TotalsTable {
  std::array<uint32_t, 26> customTotals{};
  uint32_t pageTotal = 0;
  uint32_t enteredTotal = 0;
  uint32_t downloadTotal = 0;
  uint32_t uploadTotal = 0;
  uint32_t minuteTotal = 0;

  void add(const CallerRecord& call, uint16_t minutesOnline) {
    downloadTotal += call.dlCount;
    uploadTotal += call.ulCount;
    pageTotal += call.pageCount;
    enteredTotal += call.enteredCount;
    minuteTotal += minutesOnline;
    for (size_t k = 0; k < customTotals.size(); ++k) customTotals[k] += call.customHits[k];
  }
};

}  // namespace mdr
