// Which calls the bulletin shows: the four tests every call meets, in the
// order they are made, and the cut that CALLCOUNT makes in what passes them.
// Both passes of a run use them, and so does anything that must tell the
// SysOp what a run will show.
#pragma once

#include <cstdint>

#include "common/caller_record.h"
#include "common/date.h"
#include "common/settings.h"
#include "config/text_stores.h"

namespace mdr {

// The first test that leaves a call out, or none.
enum class LeftOutBy : uint8_t {
  kNothing,  // the call qualifies
  kIgnored,  // its name is in $IGNORE
  kLocal,    // a local call, and LOCAL is NO
  kDate,     // not of today, and CALLDATE is YES
  kLevel,    // its level is above SECURITY
};

class CallFilter {
 public:
  // Reads the settings and the names as they stand when a call is tested, so
  // it can be made before the configuration is read.
  CallFilter(const Settings& settings, const IgnoredNames& ignored, Date today)
      : settings_(settings), ignored_(ignored), today_(today) {}

  LeftOutBy firstFailed(const CallerRecord& call) const {
    if (ignored_.size() > 0 && ignored_.contains(call.name.view())) return LeftOutBy::kIgnored;
    if (!settings_.local && call.isLocal) return LeftOutBy::kLocal;
    if (settings_.callDate &&
        (call.day != today_.day || call.month != today_.month || call.year != today_.year))
      return LeftOutBy::kDate;
    if (call.level > settings_.security) return LeftOutBy::kLevel;
    return LeftOutBy::kNothing;
  }
  bool qualifies(const CallerRecord& call) const {
    return firstFailed(call) == LeftOutBy::kNothing;
  }

 private:
  const Settings& settings_;
  const IgnoredNames& ignored_;
  Date today_;
};

// How many of the qualifying calls, in time order, are passed over before
// the ones shown: with CALLCOUNT N only the last N are shown, 0 shows all.
struct CallCountCut {
  uint32_t skipped = 0;
  uint32_t shown = 0;
};

CallCountCut cutToCallCount(uint16_t callCount, uint32_t qualifying);

}  // namespace mdr
