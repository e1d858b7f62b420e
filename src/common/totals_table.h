// Running sums over the calls shown, printed by the totals row. 16-bit and
// wrapping, like the counters they add up.
#pragma once

#include <array>
#include <cstdint>

#include "common/caller_record.h"

namespace mdr {

struct TotalsTable {
  std::array<uint16_t, 26> customTotals{};
  uint16_t pageTotal = 0;
  uint16_t enteredTotal = 0;
  uint16_t downloadTotal = 0;
  uint16_t uploadTotal = 0;
  uint16_t minuteTotal = 0;

  void add(const CallerRecord& call, uint16_t minutesOnline) {
    downloadTotal = static_cast<uint16_t>(downloadTotal + call.dlCount);
    uploadTotal = static_cast<uint16_t>(uploadTotal + call.ulCount);
    pageTotal = static_cast<uint16_t>(pageTotal + call.pageCount);
    enteredTotal = static_cast<uint16_t>(enteredTotal + call.enteredCount);
    minuteTotal = static_cast<uint16_t>(minuteTotal + minutesOnline);
    for (size_t k = 0; k < customTotals.size(); ++k)
      customTotals[k] = static_cast<uint16_t>(customTotals[k] + call.customHits[k]);
  }
};

}  // namespace mdr
