// Running sums over the calls shown, printed by the totals row. 32-bit, so
// that a long listing's total time does not wrap at 65,535 minutes; they
// wrap only past 2^32.
#pragma once

#include <array>
#include <cstdint>

#include "common/caller_record.h"
#include "common/field_letters.h"

namespace mdr {

struct TotalsTable {
  std::array<uint32_t, kTallies> sums{};  // by Tally

  void add(const CallerRecord& call, uint16_t minutesOnline) {
    // In two runs, so that the compiler sees the custom counters as one array
    // and adds them all at once.
    for (size_t tally = 0; tally < kTallyCustomA; ++tally)
      sums[tally] += callTally(call, tally, minutesOnline);
    for (size_t tally = kTallyCustomA; tally < kTallies; ++tally)
      sums[tally] += callTally(call, tally, minutesOnline);
  }
};

}  // namespace mdr
